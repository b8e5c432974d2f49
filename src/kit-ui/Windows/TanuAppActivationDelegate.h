#pragma once

#include "platform/notify/SessionBus.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>

namespace tanu::kit::ui {

// The ready-made start-up and reopen handling of a suite program whose
// windows are made in code: one launch line in the program's log, the main
// window brought to the front shortly after the start, and a reopen request
// (the program started again while it runs) answered by fronting the main
// window, or, with no window shown, by `reopenStudioWindow()` so that the
// program shows it again. The main window is the first ordinary top-level
// window that is shown or minimised; tool windows (panels) never are.
//
// One program per desktop session: the first start owns the program's name
// on the session bus (`claimInstance`, answering the desktop's application
// interface); a later start hands its files over to it and ends. Each such
// hand-over, and each activation through the bus, is a reopen request; the
// files arrive as `openRequested(paths)` first. Main thread only.
class TanuAppActivationDelegate : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the program")

  public:
    // The name of the in-process announcement behind `reopenStudioWindow()`.
    static constexpr const char* reopenStudioWindowNotification = "com.tanuforge.reopenStudioWindow";
    // How long after the start the main window is fronted.
    static constexpr int frontingDelayMilliseconds = 100;

    explicit TanuAppActivationDelegate(QObject* parent = nullptr);
    ~TanuAppActivationDelegate() override;

    // True when this process now owns `busName` (or no session bus can be
    // reached, so that it runs alone); false when another process owns it.
    bool claimInstance(const std::string& busName);
    // What a later start does: hands its files (absolute paths; none for a
    // plain start) to the owner of `busName`. False when nobody answered.
    static bool handOverToRunningInstance(const std::string& busName, const QStringList& paths);

    // Writes the launch line and schedules the fronting of the main window.
    void applicationDidFinishLaunching();
    // Always true.
    Q_INVOKABLE bool applicationShouldHandleReopen(bool hasVisibleWindows);
    static bool hasVisibleWindows();
    Q_INVOKABLE static void bringStudioWindowToFront();

    // "<name> v<version> (<build>) launched (Linux <kernel release>)".
    static std::string launchLine(const std::string& appName, const std::string& detailedVersion);
    // The program's name: the bundle's display name, else its name, else the
    // process name, as found.
    static std::string applicationName();

  signals:
    void reopenStudioWindow();
    void openRequested(const QStringList& paths);

  private:
    void handleSecondStart(const QStringList& paths);

    std::unique_ptr<platform::SessionBus::NameOwnership> instance_;
};

} // namespace tanu::kit::ui
