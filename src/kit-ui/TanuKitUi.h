#pragma once

class QQmlEngine;

namespace tanu::kit::ui {

// The start-up of the kit's Qt Quick module for a program or a test: installs
// the queued main-thread executor (once per process) and makes `import
// TanuKit` resolve in `engine` (types, QML files, image providers).
// Main thread only, after the QGuiApplication exists.
class TanuKitUi {
  public:
    static void initialize(QQmlEngine& engine);
    // The executor and the module's static registration without an engine,
    // for programs and tests that create engines later.
    static void initializeProcess();
};

} // namespace tanu::kit::ui
