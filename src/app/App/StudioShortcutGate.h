#pragma once

#include <QObject>

namespace tanu::app {

// Holds the window's shortcuts while a dialog is open in it: a shortcut
// whose action lies outside the open dialog (Ctrl+O behind a question)
// waits until the dialog is answered. Menus do not hold them. One per
// application, installed on it.
class StudioShortcutGate : public QObject {
    Q_OBJECT

  public:
    explicit StudioShortcutGate(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tanu::app
