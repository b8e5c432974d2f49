#pragma once

namespace tanu::kit::ui {

// Installs the kit's main-thread hop for a Qt program: work posted with
// `TanuMainExecutor::post` from any thread is queued onto the thread of the
// QCoreApplication and runs there in its event loop. Once the application is
// gone, posted work is dropped.
class TanuQtMainExecutor {
  public:
    // Idempotent; call on the main thread after the QCoreApplication exists.
    static void install();
};

} // namespace tanu::kit::ui
