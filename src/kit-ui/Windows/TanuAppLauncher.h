#pragma once

#include "kit-ui/Menu/TanuAppMenuController.h"
#include "kit-ui/Windows/TanuAppActivationDelegate.h"

#include <QUrl>

#include <memory>

class QGuiApplication;
class QQmlEngine;

namespace tanu::kit::ui {

// Starts a suite program: keeps its activation delegate and its main-menu
// controller for the life of the process (`tanuMainMenu` and
// `tanuActivation` in the engine's root context, for the window's
// TanuAppMenuBar), loads the main window, tells the delegate once the event
// loop runs, and returns when the loop ends. A second run replaces both.
// A program whose bundle names its identifier owns that name on the session
// bus while it runs; started again, it hands over to the running one
// (which takes it as a reopen) and returns 0 at once.
class TanuAppLauncher {
  public:
    TanuAppLauncher() = delete;

    static int run(QGuiApplication& app, QQmlEngine& engine, const QUrl& mainWindow,
                   std::unique_ptr<TanuAppActivationDelegate> delegate, TanuAppMenuController::Options menu);

    static TanuAppActivationDelegate* delegate();
    static TanuAppMenuController* menuController();
};

} // namespace tanu::kit::ui
