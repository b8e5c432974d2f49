/*
 * Runs a complete program start in-process and then checks what it left behind. The launcher loads
 * a QML window from a temporary file; a timer inside that window opens its menus, writes what it
 * saw into a property map and quits, which lets run() return. The test then compares that report
 * with the expected Turkish menus and looks for the launch line in the log. A second test calls
 * the activation delegate directly, to see when it restores a window and when it asks the program
 * to show one.
 */
#include "kit-ui/Windows/TanuAppLauncher.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>

using namespace tanu::kit;
using namespace tanu::kit::ui;

// The launcher loads the window, whose menu bar shows the controller's menus
// in the program's language, tells the delegate, and returns with the loop.
TEST(TanuAppLauncherTest, RunsTheWindowWithItsMenuBarAndWritesTheLaunchLine)
{
    // The launcher takes a URL, so the QML is written to disk first. The stream is a temporary and
    // is closed at the end of its statement, before the engine reads the file.
    const auto folder = tanu::test::makeTempDir("launcher");
    const auto qml = folder / "Main.qml";
    std::ofstream(qml) << R"(
import QtQuick
import QtQuick.Controls
import TanuKit
ApplicationWindow {
    id: window
    objectName: "studioWindow"
    width: 640; height: 400; visible: true
    property var report: ({})
    menuBar: TanuAppMenuBar { id: bar; controller: tanuMainMenu }
    TextField { id: field; y: 20; width: 200; text: "abc" }
    Timer {
        interval: 300; running: true
        onTriggered: {
            var titles = []
            for (var i = 0; i < bar.count; ++i) titles.push(bar.menuAt(i).title)
            var app = bar.menuAt(0)
            app.open()
            var appItems = []
            for (var k = 0; k < app.count; ++k) {
                var it = app.itemAt(k)
                appItems.push(it.description !== undefined ? it.contentItem.children[0].text : "---")
            }
            app.close()
            var edit = bar.menuAt(2)
            field.forceActiveFocus()
            edit.open()
            var editShown = edit.shown
            edit.close()
            probe.report = { titles: titles, appItems: appItems, editCount: edit.count,
                       pasteEnabled: editShown[5].enabled, fileItems: bar.menuAt(1).shown.length }
            Qt.quit()
        }
    }
}
)";
    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    // The window reports what it saw here before it quits.
    QQmlPropertyMap probe;
    // QML can assign only to a key the map already has, so the entry is created empty first.
    probe.insert(QStringLiteral("report"), QVariantMap());
    // Must be set before run() loads the window, whose timer writes to it.
    engine.rootContext()->setContextProperty(QStringLiteral("probe"), &probe);
    TanuAppMenuController::Options menu;
    menu.appName = "TanuKill";
    menu.language = [] { return TanuLanguage(TanuLanguage::tr); };
    // This single entry is what the File menu count of 1 below refers to.
    menu.fileMenuItems = {
        TanuMenuElement::item([] { return std::string("Aç…"); }, "o", Qt::ControlModifier, {}, {}, false, [] {})};
    menu.closeWindowKeyEquivalent = "w";
    menu.closeWindowModifiers = Qt::ControlModifier;
    auto delegate = std::make_unique<TanuAppActivationDelegate>();
    // Blocks in the event loop until the window's timer fires after 300 ms and calls Qt.quit().
    // Delegate and menu options are moved in, so from here on they are reached through the
    // launcher's accessors.
    const int rc = TanuAppLauncher::run(*qApp, engine, QUrl::fromLocalFile(QString::fromStdString(qml.string())),
                                        std::move(delegate), std::move(menu));
    EXPECT_EQ(rc, 0);
    ASSERT_NE(TanuAppLauncher::menuController(), nullptr) << "kept for the life of the program";
    ASSERT_NE(TanuAppLauncher::delegate(), nullptr);

    const auto report = probe.value(QStringLiteral("report")).toMap();
    EXPECT_EQ(report["titles"].toStringList(), (QStringList{"TanuKill", "Dosya", "Düzen", "Pencere"}));
    // "---" stands for an entry without a description property, which is how the QML tells
    // separators from real items.
    EXPECT_EQ(report["appItems"].toStringList(),
              (QStringList{"Geri Bildirim & Fikir Gönder…", "---", "TanuKill Uygulamasını Gizle", "Tümünü Göster",
                           "---", "TanuKill Uygulamasından Çık"}));
    EXPECT_EQ(report["editCount"].toInt(), 7);
    EXPECT_EQ(report["fileItems"].toInt(), 1);

    // The launch line, once, with the version fallbacks.
    const auto name = TanuAppActivationDelegate::applicationName();
    // Counts matching entries instead of stopping at the first, so a launch line written twice
    // fails as well.
    int lines = 0;
    for (const auto& entry : TanuAppLogger::shared(name).recentEntries())
        if (entry.category == "lifecycle" && entry.message.find(" launched (Linux ") != std::string::npos) {
            ++lines;
            // rfind() with position 0 matches only at the very start, so this is a prefix test;
            // the rest of the line depends on the machine.
            EXPECT_EQ(entry.message.rfind(name + " v1.0.0 (100) launched (Linux ", 0), 0u) << entry.message;
        }
    EXPECT_EQ(lines, 1);
}

TEST(TanuAppActivationDelegateTest, ReopenFrontsTheMainWindowOrAsksForIt)
{
    TanuAppActivationDelegate delegate;
    QSignalSpy reopen(&delegate, &TanuAppActivationDelegate::reopenStudioWindow);
    // Relies on no window still being visible from an earlier test in the same process.
    EXPECT_FALSE(TanuAppActivationDelegate::hasVisibleWindows());
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(false));
    EXPECT_EQ(reopen.count(), 1) << "no window: the program is asked to show it";

    // A frameless tool window is visible but does not count as a main window, so the call below
    // must pass it over.
    QQuickWindow panel;
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint);
    panel.show();
    TanuAppActivationDelegate::bringStudioWindowToFront();
    EXPECT_EQ(QGuiApplication::focusWindow() == &panel, false) << "a panel is never the main window";

    QQuickWindow main;
    main.show();
    // Shown first and then minimised, so the delegate meets a window that exists but needs
    // restoring.
    main.showMinimized();
    EXPECT_TRUE(delegate.applicationShouldHandleReopen(true));
    // Still the one request from before: with a main window to restore, the program is not asked
    // to show another.
    EXPECT_EQ(reopen.count(), 1);
    EXPECT_FALSE(main.windowStates().testFlag(Qt::WindowMinimized)) << "a minimised main window is restored";
    EXPECT_TRUE(main.isVisible());
}
