/*
 * Loads three quick action strips in one window against a sandboxed set of installed apps, and
 * checks their chips, sizes, colours and texts. It then clicks a chip and follows the result from
 * the strip's state object to the feedback signal. The removal of desktop entries comes last,
 * because the earlier checks need those apps to be present.
 */
#include "kit-ui/Suite/TanuSuiteQuickActionsState.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/System/SuiteTestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tanu::kit;
using namespace tanu::kit::ui;

namespace {

// Items made by a Repeater have no QObject parent: walk the item tree.
QQuickItem* child(QQuickItem* root, const QString& name)
{
    // Searches depth first and returns the first match, or null if there is none. The root's own
    // name is not compared.
    for (QQuickItem* item : root->childItems()) {
        if (item->objectName() == name)
            return item;
        if (QQuickItem* found = child(item, name))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(TanuSuiteQuickActionsStripViewTest, FullAndCompactStripsInBothLanguages)
{
    tanu::test::DesktopSandbox desktop;
    // Installed before the component is created, so the strips find these apps when they are
    // built.
    for (const char* app : {"com.tanuforge.rodazaz", "com.tanuforge.tanukill", "com.tanuforge.tanupulse"})
        desktop.install(desktop.user, app, "true");

    QQmlEngine engine;
    TanuKitUi::initialize(engine);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import TanuKit
        Column {
            width: 1400
            property alias full: full
            property alias compact: compact
            property alias hidden: hidden
            TanuSuiteQuickActionsStrip { id: full; width: 1400; currentApp: "TanuDisk"; language: "en"; problematicCount: 2; frozenAppCount: 3 }
            TanuSuiteQuickActionsStrip { id: compact; width: 1400; currentApp: "TanuKill"; language: "tr"; compact: true }
            TanuSuiteQuickActionsStrip { id: hidden; width: 1400; currentApp: "TanuKill"; compact: true }
        })",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(1400, 200);
    auto* root = qobject_cast<QQuickItem*>(object.get());
    // This only places the item in the window's scene; the unique_ptr still owns it. The window is
    // declared later, so it is destroyed first.
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* full = qvariant_cast<QQuickItem*>(root->property("full"));
    auto* compact = qvariant_cast<QQuickItem*>(root->property("compact"));
    auto* hidden = qvariant_cast<QQuickItem*>(root->property("hidden"));

    // Full: the header, nine chips at 10/5 padding, the counted kill chip emphasised.
    EXPECT_TRUE(qvariant_cast<QQuickItem*>(full->property("header"))->isVisible());
    auto* kill = child(full, "chip4");
    ASSERT_NE(kill, nullptr);
    // The emphasis is a stronger fill, 0.30 against 0.14 for the ordinary chip below, and a white
    // label instead of a tinted one.
    EXPECT_NEAR(kill->property("color").value<QColor>().alphaF(), 0.30, 0.01);
    EXPECT_EQ(kill->property("labelColor").value<QColor>(), QColor(Qt::white));
    auto* offload = child(full, "chip1");
    EXPECT_NEAR(offload->property("color").value<QColor>().alphaF(), 0.14, 0.01);
    EXPECT_EQ(offload->property("labelColor").value<QColor>(), QColor(0xA9, 0x8B, 0xFF));
    auto* label = offload->childItems().at(0);
    // The extra 20 and 10 are the padding counted on both sides, 2 × 10 across and 2 × 5 down.
    EXPECT_EQ(offload->width(), label->width() + 20);
    EXPECT_EQ(offload->height(), label->height() + 10);
    EXPECT_NE(child(full, "chip9"), nullptr);
    EXPECT_EQ(full->height(), offload->height() + 14) << "7 above and below";

    // Compact, Turkish, hosted by the process manager: no header, no chips of
    // its own, none of the full-only chips.
    EXPECT_FALSE(qvariant_cast<QQuickItem*>(compact->property("header"))->isVisible());
    EXPECT_EQ(child(compact, "chip4"), nullptr);
    EXPECT_EQ(child(compact, "chip3"), nullptr);
    EXPECT_EQ(child(compact, "chip9"), nullptr);
    // chip8 exists although chip3 and chip4 do not, so the number identifies a chip and not its
    // position in the strip.
    auto* pulse = child(compact, "chip8");
    ASSERT_NE(pulse, nullptr);
    // Compact chips are 16 wider than their label, against 20 in the full strip.
    EXPECT_EQ(pulse->width(), pulse->childItems().at(0)->width() + 16);
    auto* smart = child(compact, "chip1");
    EXPECT_EQ(smart->childItems().at(0)->childItems().at(1)->property("text").toString(), "Akıllı RAM Aç");

    // A tap runs the chip's command and the outcome reaches the host.
    auto* strip = qvariant_cast<TanuSuiteQuickActionsState*>(compact->property("stripState"));
    ASSERT_NE(strip, nullptr);
    // Replaces the running of commands with a ready-made success, so the click starts no program.
    // It has to be set before the click.
    strip->setExecutor([](TanuSuiteCommandKind, TanuSuiteApp, TanuSuiteApp) {
        return TanuSuiteCommandResult{true, 0, "", "", {}, ""};
    });
    // The signal is named as text because QQuickItem, the static type here, has no such member.
    // The spy must exist before the click to record the signal.
    QSignalSpy feedback(compact, SIGNAL(feedback(QString)));
    // The click is sent to the window, so a point just inside the chip is first mapped to scene
    // coordinates.
    QTest::mouseClick(&window, Qt::LeftButton, {}, smart->mapToScene(QPointF(5, 5)).toPoint());
    // wait counts only signals that arrive while it runs, so the outcome must come through the
    // event loop after the click has returned.
    ASSERT_TRUE(feedback.wait(5000));
    EXPECT_EQ(feedback.at(0).at(0).toString(), "RodaZAZ Akıllı RAM Açma tetiklendi");

    // Nothing reachable for a host whose data folder has no entries: no space at all.
    for (const char* app : {"com.tanuforge.rodazaz", "com.tanuforge.tanupulse"})
        std::filesystem::remove(desktop.user / "applications" / (std::string(app) + ".desktop"));
    // The strip was built while the apps were present, so its state is told to look again. The
    // entry of its own host, TanuKill, is still installed and must not bring up a chip.
    qvariant_cast<TanuSuiteQuickActionsState*>(hidden->property("stripState"))->refresh();
    EXPECT_FALSE(hidden->isVisible());
    // The implicit sizes are checked because the test's QML fixes the width at 1400, which would
    // hide a strip that collapsed.
    EXPECT_EQ(hidden->implicitHeight(), 0);
    EXPECT_EQ(hidden->implicitWidth(), 0);
}
