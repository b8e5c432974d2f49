#pragma once

#include "platform/io/Bytes.h"

#include <cstddef>
#include <functional>

namespace tanu::platform {

// Work items 0…count-1 done by forked copies of this process, for work that
// does not scale over threads (rendering takes locks shared by every thread
// of a process). Each worker process calls `makeWorker` once, then takes the
// next `run` consecutive items (what it reads of a file for them then stays
// together) and sends each one's bytes back; the caller gets them in item
// order on the calling thread, with at most `maxInFlight` items (and at
// least one run) taken ahead of the one it waits for. A worker ends after
// `itemsPerWorker` items (0: when the items do) and a fresh copy of this
// process takes its place, so that what a worker's items leave behind (its
// caches, its freed memory) goes with it instead of growing with the items.
//
// A forked copy holds only the thread that forked it, so this is done only
// when the process has that one thread: otherwise (or when the system
// refuses to start workers) nothing is done and false is returned, for the
// caller to do the work in threads. An item a worker fails on is handed to
// `redo` on the calling thread, which gives its bytes or throws the item's
// own error (workers cannot carry errors across). An exception from
// `deliver` or `redo` stops the workers and passes through.
bool runInWorkerProcesses(std::size_t count, int workers, int maxInFlight, std::size_t run, std::size_t itemsPerWorker,
                          const std::function<std::function<Bytes(std::size_t item)>()>& makeWorker,
                          const std::function<Bytes(std::size_t item)>& redo,
                          const std::function<void(std::size_t item, Bytes&& bytes)>& deliver);

// Whether this process runs a single thread (and so may fork workers).
bool isSingleThreadedProcess();

} // namespace tanu::platform
