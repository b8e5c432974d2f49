#pragma once

#include "core/Engine/PDFPageRenderer.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/process/WorkerProcesses.h"
#include "platform/system/SystemMemory.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tanu::core {

// How many workers, and how many pages they may do ahead of the caller.
struct PDFPageWorkerOptions {
    int workers = 0;     // 0: one per core
    int maxInFlight = 0; // 0: twice the workers
    // The work reads the pages' text (PdfPageReader::readText): the pages
    // are read from a copy of the bytes with the fonts' programs decoded
    // (platform::withFontProgramsDecoded), worker processes share the text
    // reader's page list instead of the renderer's, and make way for fresh
    // ones as they go (see runBytes).
    bool readsText = false;
};

// Page work of one PDF on every core: each worker thread has its own
// PDFPageRenderer over the same bytes (no reader is shared between threads),
// takes the next page, and hands its result back; the results reach the
// caller on the calling thread in page order, so progress and output are
// the same as one page after the other. At most `maxInFlight` pages are done
// ahead of the one the caller waits for, which bounds the memory whatever the
// page count.
class PDFPageWorkers {
  public:
    using Options = PDFPageWorkerOptions;

    // One worker per core, or TANU_PAGE_WORKERS of them when that is set
    // (for measurements, or a machine shared with other work).
    static Options fromEnvironment()
    {
        Options options;
        if (const char* value = std::getenv("TANU_PAGE_WORKERS"))
            options.workers = std::max(0, std::atoi(value));
        return options;
    }

    // The worker count `options` gives on this machine for `pages` pages.
    static int workerCount(const Options& options, std::size_t pages)
    {
        int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        int wanted = options.workers > 0 ? options.workers : cores;
        return static_cast<int>(
            std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(wanted), pages)));
    }

    // Runs `work(renderer, pages[i])` for every i and gives each result to
    // `deliver(i, result)` in the order of `pages`. The first failure in
    // page order (of `work`, of a worker's renderer or of `deliver`) stops the
    // workers and is thrown here, after the results before it were delivered.
    template <class Result>
    static void run(std::shared_ptr<const platform::Bytes> bytes, const std::vector<int>& pages,
                    const std::function<Result(const PDFPageRenderer&, int pageIndex)>& work,
                    const std::function<void(std::size_t position, Result&& result)>& deliver,
                    const Options& options = {})
    {
        runWithState<Result>(
            std::move(bytes), pages,
            [&work](const PDFPageRenderer& renderer) {
                return std::function<Result(int)>([&work, &renderer](int index) { return work(renderer, index); });
            },
            deliver, options);
    }

    // Workers for page pictures when none are asked for: one per core up to
    // this many. Each holds a copy of the reader's caches, the fonts it
    // loads and a band of a page's pixels (about 10 MB and up to 16 MB);
    // past eight, rendering gained a few per cent on an idle 15-core machine
    // and nothing under load.
    static constexpr int maxPictureWorkers = 8;

    // Worker processes for page text when none are asked for, and the pages
    // each reads before a fresh copy of the caller takes its place. What a
    // worker reads for its pages (the objects their checks and measures
    // resolve, poppler's annotations of its pages, the allocator's pages)
    // stays until it ends: on R's reference manual about 3 MB for its first
    // page and 0.1 MB for each after it, up to 1 MB for the pages near the
    // end; a fresh copy costs a fork and the first page's reading again
    // (on R's 236-page extensions manual, 16 pages a worker held 3 MB less
    // over all the workers for 4 per cent more time, 8 pages 7 MB less for
    // 15 per cent). With the fonts' programs decoded once for all pages
    // (see Options::readsText), the text of a page takes poppler about one
    // and a half times a single-threaded peer's time: four workers read R's
    // manuals and gnuplot's in 0.65 to 0.9 times that peer's time, three in
    // up to 1.06 times it, five gain a tenth more, and each worker more
    // costs about 4 MB (most of it the text laid out for its page).
    static constexpr int maxTextWorkers = 4;
    static constexpr std::size_t kTextPagesPerWorker = 32;
    // The fonts' programs are decoded before the pages' text is read when
    // there is a page to read for every this many bytes of the file: decoding
    // them takes the caller about 5 ms a megabyte (2.5 ms for R's 41-page
    // data manual, 5 ms for its 1 MB extensions manual, 35 ms for its
    // 6.5 MB reference manual), and each page read from decoded programs
    // takes 2 to 3 ms less, shared among the workers.
    static constexpr std::size_t kFileBytesPerPageForDecodedFonts = 128 * 1024;

    // Page work whose result is bytes (an encoded picture, a page's text).
    // Rendering takes locks that every thread of a process shares, so it
    // scales over processes, not threads; and worker processes share what
    // the reader opened here read before they started (its cross-reference
    // tables and page lists), which worker threads each read for
    // themselves. So the pages go to forked worker processes where this
    // process may fork (it runs one thread), else to threads. The result is
    // the same either way; a page a worker process fails on is done again
    // here, so that its own error is thrown.
    static void runBytes(std::shared_ptr<const platform::Bytes> bytes, const std::vector<int>& pages,
                         const std::function<platform::Bytes(const PDFPageRenderer&, int pageIndex)>& work,
                         const std::function<void(std::size_t position, platform::Bytes&& result)>& deliver,
                         Options options = {})
    {
        if (options.workers <= 0)
            options.workers =
                std::min(options.readsText ? maxTextWorkers : maxPictureWorkers, workerCount(options, pages.size()));
        const int workers = workerCount(options, pages.size());
        // Every page's text decodes the fonts it uses again: they are
        // decoded once here instead (see withFontProgramsDecoded), for
        // enough pages to repay it.
        if (options.readsText && pages.size() * kFileBytesPerPageForDecodedFonts >= bytes->size())
            bytes = platform::withFontProgramsDecoded(std::move(bytes));
        if (workers > 1 && platform::isSingleThreadedProcess()) {
            // One reader opened here, which each worker process inherits: what
            // it has read of the file stays shared with them until they
            // change it (a reader of each worker's own would hold it once
            // per worker).
            const PDFPageRenderer here(bytes, true, options.readsText);
            here.reader().readPageLists(*std::max_element(pages.begin(), pages.end()), options.readsText);
            // The first page is done here, before the workers start: what
            // reading a page sets up the first time (the libraries' tables,
            // the allocator's pages) is then shared by every worker instead
            // of made again in each.
            deliver(0, work(here, pages[0]));
            const std::vector<int> rest(pages.begin() + 1, pages.end());
            auto deliverRest = [&](std::size_t position, platform::Bytes&& result) {
                deliver(position + 1, std::move(result));
            };
            // What the caller let go of before is not copied into the workers.
            platform::releaseFreeMemory();
            const std::size_t ahead =
                static_cast<std::size_t>(options.maxInFlight > 0 ? options.maxInFlight : 2 * workers);
            const bool done = platform::runInWorkerProcesses(
                rest.size(), workers, static_cast<int>(ahead), runLength(rest.size(), workers, ahead),
                options.readsText ? kTextPagesPerWorker : 0,
                [&] {
                    // A worker's pages free most of what they allocate, page
                    // after page: what the largest page took is not kept.
                    if (options.readsText)
                        platform::returnFreedMemorySoon();
                    return std::function<platform::Bytes(std::size_t)>([&here, &work, &rest](std::size_t item) {
                        here.startPageDoneOnce();
                        return work(here, rest[item]);
                    });
                },
                [&](std::size_t item) { return work(here, rest[item]); }, deliverRest);
            if (!done)
                run<platform::Bytes>(std::move(bytes), rest, work, deliverRest, options);
            return;
        }
        run<platform::Bytes>(std::move(bytes), pages, work, deliver, options);
    }

    // A page size and bytes in one buffer, for results of runBytes.
    static platform::Bytes withSize(platform::Size size, const platform::Bytes& bytes)
    {
        platform::Bytes out(2 * sizeof(double) + bytes.size());
        std::memcpy(out.data(), &size.width, sizeof(double));
        std::memcpy(out.data() + sizeof(double), &size.height, sizeof(double));
        std::copy(bytes.begin(), bytes.end(), out.begin() + 2 * sizeof(double));
        return out;
    }
    static platform::Size sizeOf(const platform::Bytes& packed)
    {
        platform::Size size;
        std::memcpy(&size.width, packed.data(), sizeof(double));
        std::memcpy(&size.height, packed.data() + sizeof(double), sizeof(double));
        return size;
    }
    static platform::Bytes bytesOf(const platform::Bytes& packed)
    {
        return platform::Bytes(packed.begin() + 2 * sizeof(double), packed.end());
    }

    // A worker takes runs of consecutive pages when the pages in flight
    // (`ahead`) leave room for two runs per worker, so that what it reads of
    // the file stays together (a long document's objects are read once per
    // worker, not all of them by every worker).
    static std::size_t runLength(std::size_t pages, int workers, std::size_t ahead)
    {
        const auto w = static_cast<std::size_t>(workers);
        return std::clamp<std::size_t>(std::min(pages / (w * 4), ahead / (2 * w)), 1, 16);
    }

    // The same with state of each worker's own (a text recognizer, say):
    // `makeWorker` runs once on each worker's thread and gives the routine
    // that does that worker's pages.
    template <class Result>
    static void
    runWithState(std::shared_ptr<const platform::Bytes> bytes, const std::vector<int>& pages,
                 const std::function<std::function<Result(int pageIndex)>(const PDFPageRenderer&)>& makeWorker,
                 const std::function<void(std::size_t position, Result&& result)>& deliver, const Options& options = {})
    {
        if (pages.empty())
            return;
        const int workers = workerCount(options, pages.size());
        const std::size_t ahead = static_cast<std::size_t>(options.maxInFlight > 0 ? options.maxInFlight : 2 * workers);

        struct Done {
            std::optional<Result> result;
            std::exception_ptr error;
        };
        std::mutex lock;
        std::condition_variable changed;
        std::map<std::size_t, Done> done;
        std::size_t next = 0, delivered = 0;
        bool stop = false;

        const std::size_t run = runLength(pages.size(), workers, ahead);

        auto worker = [&] {
            std::unique_ptr<PDFPageRenderer> renderer;
            std::function<Result(int)> job;
            std::exception_ptr openError;
            try {
                renderer = std::make_unique<PDFPageRenderer>(bytes, false, options.readsText);
                job = makeWorker(*renderer);
            } catch (...) {
                openError = std::current_exception();
            }
            for (;;) {
                std::size_t first, last;
                {
                    std::unique_lock guard(lock);
                    changed.wait(guard, [&] {
                        return stop || next >= pages.size() || std::min(pages.size(), next + run) <= delivered + ahead;
                    });
                    if (stop || next >= pages.size())
                        return;
                    first = next;
                    last = next = std::min(pages.size(), next + run);
                }
                for (std::size_t position = first; position < last; ++position) {
                    if (renderer)
                        renderer->startPageDoneOnce();
                    Done item;
                    if (openError) {
                        item.error = openError;
                    } else {
                        try {
                            item.result.emplace(job(pages[position]));
                        } catch (...) {
                            item.error = std::current_exception();
                        }
                    }
                    std::lock_guard guard(lock);
                    done.emplace(position, std::move(item));
                    changed.notify_all();
                    if (stop)
                        return;
                }
            }
        };

        std::vector<std::thread> threads;
        auto stopAll = [&] {
            {
                std::lock_guard guard(lock);
                stop = true;
            }
            changed.notify_all();
            for (auto& t : threads)
                t.join();
            threads.clear();
        };
        try {
            for (int i = 0; i < workers; ++i)
                threads.emplace_back(worker);
            for (std::size_t position = 0; position < pages.size(); ++position) {
                Done item;
                {
                    std::unique_lock guard(lock);
                    changed.wait(guard, [&] { return done.count(position) > 0; });
                    auto found = done.find(position);
                    item = std::move(found->second);
                    done.erase(found);
                }
                if (item.error)
                    std::rethrow_exception(item.error);
                deliver(position, std::move(*item.result));
                {
                    std::lock_guard guard(lock);
                    delivered = position + 1;
                }
                changed.notify_all();
            }
        } catch (...) {
            stopAll();
            throw;
        }
        stopAll();
    }
};

} // namespace tanu::core
