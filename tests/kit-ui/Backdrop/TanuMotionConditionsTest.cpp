/*
 * Checks over a real session bus that a screen saver signal reaches the shared motion conditions
 * and from there stops and restarts a visible backdrop. The test plays the screen saver itself by
 * owning its bus name while it sends. It then repeats the signal from a connection that never
 * owned the name and expects no effect. Everything arrives through the Qt event loop, so each
 * check has to keep that loop running.
 */
#include "kit-ui/Backdrop/TanuMotionConditions.h"
#include "kit-ui/Backdrop/TanuGroundBackground.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

using tanu::kit::ui::TanuGroundBackground;
using tanu::kit::ui::TanuMotionConditions;

namespace {

// Processes events until the condition holds or 3 seconds have passed. The condition is evaluated
// once more at the end, so the result reflects the final state.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

// The screen saver's signal on the session bus (the private one of the test
// run) holds the backdrop still until the screen wakes again.
TEST(TanuMotionConditionsTest, ScreenSaverSignalPausesTheBackdrop)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus (scripts/run-tests provides one)";
    auto& conditions = TanuMotionConditions::shared();
    // Signals count only from the owner of this name, so it must be held before the first one is
    // sent.
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.gnome.ScreenSaver")));

    QQuickWindow window;
    window.resize(300, 200);
    TanuGroundBackground backdrop(window.contentItem());
    backdrop.setSize({300, 200});
    // Drawn in software here, where the lobes otherwise hold still.
    backdrop.setMotionInSoftware(true);
    window.show();
    // Motion has to be running first, otherwise the pause below would prove nothing.
    ASSERT_TRUE(waitFor([&] { return backdrop.motionRunning(); }));

    const auto send = [&](bool active) {
        auto signal =
            QDBusMessage::createSignal(QStringLiteral("/org/gnome/ScreenSaver"),
                                       QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"));
        signal << active;
        // A failed ASSERT leaves only this lambda; the test itself goes on.
        ASSERT_TRUE(bus.send(signal));
    };
    send(true);
    EXPECT_TRUE(waitFor([&] { return conditions.screenAsleep(); }));
    EXPECT_TRUE(waitFor([&] { return !backdrop.motionRunning(); }));
    send(false);
    EXPECT_TRUE(waitFor([&] { return !conditions.screenAsleep(); }));
    EXPECT_TRUE(waitFor([&] { return backdrop.motionRunning(); }));

    // The same signal from a sender that does not own the screen saver's name is ignored.
    bus.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("intruder"));
    ASSERT_TRUE(other.isConnected());
    // This works only because the first connection has released the name.
    ASSERT_TRUE(other.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    auto signal = QDBusMessage::createSignal(QStringLiteral("/org/gnome/ScreenSaver"),
                                             QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"));
    signal << true;
    other.unregisterService(QStringLiteral("org.gnome.ScreenSaver"));
    QDBusConnection third = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("third"));
    // By now the name has no owner, and this connection never held it.
    ASSERT_TRUE(third.send(signal));
    QElapsedTimer timer;
    timer.start();
    // Nothing is expected to change, so there is no condition to wait for; the loop runs for a
    // fixed 300 ms to let a wrongly accepted signal show up.
    while (timer.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(conditions.screenAsleep());
    // Qt keeps named connections open until they are closed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    QDBusConnection::disconnectFromBus(QStringLiteral("third"));
}
