/*
 * Presses real keys on a QML menu bar fed by a TanuAppMenuController and counts the callbacks that
 * run. The controller reaches QML as a context property, and xdotool sends the keys through the
 * window system instead of Qt's own event functions. The counters are not reset between stages, so
 * each expected value is a running total and the stages cannot be reordered freely.
 */
#include "kit-ui/Menu/TanuAppMenuController.h"
#include "kit-ui/TanuKitUi.h"
#include "kit-ui/Windows/WindowManagerSupport.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using tanu::test::waitFor;
using tanu::test::xdotool;

// The menus' key equivalents, pressed as a person presses them, in a real
// window of a real window manager (window-manager-check.sh).
TEST(TanuWindowManagerTest, MenuKeysWorkWithEveryMenuClosedAndOnceWithAMenuOpen)
{
    if (!tanu::test::underWindowManager())
        GTEST_SKIP() << "needs Xvfb with a window manager (window-manager-check.sh)";
    int opens = 0, settings = 0;
    TanuAppMenuController::Options options;
    options.appName = "TanuKill";
    options.language = [] { return TanuLanguage(TanuLanguage::en); };
    options.onOpenSettings = [&] { ++settings; };
    options.fileMenuItems = {TanuMenuElement::item([] { return std::string("Open"); }, "o", Qt::ControlModifier, {}, {},
                                                   false, [&] { ++opens; })};
    // Declared before the engine and the root object, so it is destroyed after the QML that refers
    // to it. The counters its callbacks capture by reference are declared earlier still.
    TanuAppMenuController controller(std::move(options));

    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    engine.rootContext()->setContextProperty(QStringLiteral("menuController"), &controller);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls
        import TanuKit
        ApplicationWindow {
            width: 480; height: 300; visible: true
            title: "Menu keys"
            property alias field: field
            function menu(index) { return bar.menuAt(index) }
            menuBar: TanuAppMenuBar { id: bar; controller: menuController }
            TextField { id: field; y: 40; width: 200 }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(tanu::test::exposedAndPlaced(*window));
    // The xdotool calls name no window, so their keys go to whichever window has the focus.
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window; }));

    // Every menu closed.
    xdotool({"key", "ctrl+o"});
    EXPECT_TRUE(waitFor([&] { return opens == 1; })) << opens;
    xdotool({"key", "ctrl+comma"});
    EXPECT_TRUE(waitFor([&] { return settings == 1; })) << settings;

    // Typing in a field: the field keeps its own keys, the menu's others still work.
    auto* field = root->property("field").value<QQuickItem*>();
    field->forceActiveFocus();
    ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
    xdotool({"type", "ab"});
    xdotool({"key", "ctrl+a"});
    // Also serves as a barrier: once opens reaches 2, the typed text and Ctrl+A sent before it
    // have been handled, so selectedText can be read without a wait.
    xdotool({"key", "ctrl+o"});
    EXPECT_TRUE(waitFor([&] { return opens == 2; })) << opens;
    EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("ab")) << "Ctrl+A selected the field's text";

    // The File menu held open: its item answers, once.
    QVariant menu;
    // A function declared in QML takes and returns QVariant here. The title check below guards the
    // index, should the order of the menus change.
    QMetaObject::invokeMethod(root.get(), "menu", Q_RETURN_ARG(QVariant, menu), Q_ARG(QVariant, 1));
    QObject* file = menu.value<QObject*>();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->property("title").toString(), QStringLiteral("File"));
    QMetaObject::invokeMethod(file, "open");
    // A popup reports opened only when its enter transition has finished, so the key is not sent
    // to a half-open menu.
    ASSERT_TRUE(waitFor([&] { return file->property("opened").toBool(); }));
    xdotool({"key", "ctrl+o"});
    EXPECT_TRUE(waitFor([&] { return opens == 3; })) << opens;
    EXPECT_TRUE(waitFor([&] { return !file->property("visible").toBool(); })) << "the chosen item closed its menu";
    // Keys are handled in order: once Ctrl+, has run, a second run of Ctrl+O would have too.
    xdotool({"key", "ctrl+comma"});
    EXPECT_TRUE(waitFor([&] { return settings == 2; })) << settings;
    EXPECT_EQ(opens, 3);
}
