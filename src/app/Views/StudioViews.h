#pragma once

class QQmlEngine;

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// The studio's views (QML module `TanuStudio`) on an engine, for the program,
// the picture command and the views' tests: the kit's module, the canvas
// type, the context objects every view binds (`studio` the model,
// `canvasBridge`, `pagePictures` the page pictures of the canvas and the
// thumbnails, `texts`, `fileDrop`, `creditsStore`, `dialogs`).
// The window is `mainWindowUrl()`; any other view is a type of the module.
// Main thread only, after the QGuiApplication exists; `model` outlives the
// engine.
class StudioViews {
  public:
    static void install(QQmlEngine& engine, studio::VORUdovarViewModel& model);
    // The program's own: the model's file panels and question become the
    // window's dialogs (before the window is loaded, after install()).
    static void installWindowDialogs(QQmlEngine& engine, studio::VORUdovarViewModel& model);
    static const char* mainWindowUrl();
};

} // namespace tanu::app
