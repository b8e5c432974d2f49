#pragma once

class QThreadPool;

namespace tanu::kit::ui {

// The kit's threads for work that may take long: requests over the network,
// suite actions. Qt's global pool is left to Qt: its painting and image code
// lends parts of a frame to threads of that pool and waits for them, so long
// work queued there holds the window's next frame until it ends (on a machine
// of one or two cores, for as long as the request takes). As many threads as
// the machine has cores.
QThreadPool& tanuWorkerPool();

} // namespace tanu::kit::ui
