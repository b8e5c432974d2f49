#pragma once

class QQmlEngine;

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// The studio's views (QML module `TanuStudio`) on an engine, for the program,
// the picture command and the views' tests: the kit's module, the canvas
// type, the context objects every view binds (`studio` the model,
// `canvasBridge`, `texts`) and the page-thumbnail image provider ("pages").
// The window is `mainWindowUrl()`; any other view is a type of the module.
// Main thread only, after the QGuiApplication exists; `model` outlives the
// engine.
class StudioViews {
public:
    static void install(QQmlEngine& engine, studio::VORUdovarViewModel& model);
    static const char* mainWindowUrl();
};

} // namespace tanu::app
