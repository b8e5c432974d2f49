#pragma once

// Real windows of a real window manager: the tests that use this run from
// window-manager-check.sh under Xvfb with openbox and skip everywhere else.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

#include <functional>

namespace tanu::test {

inline bool underWindowManager()
{
    return qEnvironmentVariableIsSet("TANU_WINDOW_MANAGER_TESTS") &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QTest::qWait(20);
    return condition();
}

// Shows `window` with `title` at `geometry` and waits until it is on screen.
inline bool shownAt(QWindow& window, const QString& title, const QRect& geometry)
{
    if (!title.isEmpty())
        window.setTitle(title);
    window.setGeometry(geometry);
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

// xdotool's answer: real pointer and key events through the X server (XTEST).
inline QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QStringList xy(QPoint p)
{
    return {QString::number(p.x()), QString::number(p.y())};
}

} // namespace tanu::test
