/*
 * Carries out standard menu commands by name on the focused Qt Quick text item, the focused window
 * or the program's windows. `perform()` first asks `canPerform()`, which checks that the needed
 * target exists, then looks up that target again to act on it. Text commands are recognised by
 * `textMethod()` giving a method name; the others are compared by name.
 */
#include "kit-ui/Menu/TanuStandardActions.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

#include <string>

namespace tanu::kit::ui {
namespace {

// Matches by class name through the meta-object, which needs no private Qt Quick headers and also
// covers derived types such as the TextField and TextArea of Qt Quick Controls.
QObject* focusedText()
{
    QObject* focus = QGuiApplication::focusObject();
    if (focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")))
        return focus;
    return nullptr;
}

// The text command's method of Qt Quick's text items, by command name.
const char* textMethod(std::string_view action)
{
    if (action == "undo:")
        return "undo";
    if (action == "redo:")
        return "redo";
    if (action == "cut:")
        return "cut";
    if (action == "copy:")
        return "copy";
    if (action == "paste:")
        return "paste";
    if (action == "selectAll:")
        return "selectAll";
    return nullptr;
}

// Popups, tooltips and tool windows are top-level too but have other types, so they are left out.
// Hidden windows may be in the list, which is why callers test visibility or state.
std::vector<QWindow*> programWindows()
{
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->type() == Qt::Window || window->type() == Qt::Dialog)
            windows.push_back(window);
    return windows;
}

} // namespace

bool TanuStandardActions::isTextInputFocused()
{
    return focusedText() != nullptr;
}

bool TanuStandardActions::canPerform(std::string_view action)
{
    if (textMethod(action)) {
        QObject* text = focusedText();
        if (!text)
            return false;
        if (action == "undo:")
            return text->property("canUndo").toBool();
        if (action == "redo:")
            return text->property("canRedo").toBool();
        if (action == "paste:")
            return text->property("canPaste").toBool();
        // Cut, copy and select all need only a focused text item; the selection is not looked at.
        return true;
    }
    if (action == "performMiniaturize:" || action == "performClose:")
        return QGuiApplication::focusWindow() != nullptr;
    return action == "hide:" || action == "unhideAllApplications:" || action == "arrangeInFront:" ||
           action == "terminate:";
}

void TanuStandardActions::perform(std::string_view action)
{
    // Also a precondition for the branches below: they use `focusedText()` and `focusWindow()`
    // without a null check.
    if (!canPerform(action))
        return;
    if (const char* method = textMethod(action)) {
        QMetaObject::invokeMethod(focusedText(), method);
    } else if (action == "performMiniaturize:") {
        QGuiApplication::focusWindow()->showMinimized();
    } else if (action == "performClose:") {
        QGuiApplication::focusWindow()->close();
    } else if (action == "hide:") {
        // Windows are minimised rather than made invisible, so "unhideAllApplications:" can find
        // them by their minimised state.
        for (QWindow* window : programWindows())
            if (window->isVisible())
                window->showMinimized();
    } else if (action == "unhideAllApplications:") {
        for (QWindow* window : programWindows())
            if (window->windowStates().testFlag(Qt::WindowMinimized))
                window->showNormal();
    } else if (action == "arrangeInFront:") {
        for (QWindow* window : programWindows())
            if (window->isVisible())
                window->raise();
    } else if (action == "terminate:") {
        QCoreApplication::quit();
    }
}

} // namespace tanu::kit::ui
