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
#include <QWindow>

#include <functional>

namespace tanu::test {

inline bool underWindowManager()
{
    return qEnvironmentVariableIsSet("TANU_WINDOW_MANAGER_TESTS") &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the event loop until the condition holds or the time is up. The
// default budget is one only a real fault uses up: on a busy machine the
// window manager and the X server answer late, never wrongly.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QTest::qWait(20);
    return condition();
}

// A program's answer (its standard output), within a time only a real fault uses up.
inline QString answerOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// xdotool's answer: real pointer and key events through the X server (XTEST).
inline QString xdotool(const QStringList& arguments)
{
    return answerOf(QStringLiteral("xdotool"), arguments);
}

// Where the X server has the window, in screen coordinates.
inline QRect serverGeometry(const QWindow& window)
{
    QRect r;
    const QString info = answerOf(QStringLiteral("xwininfo"), {"-id", QString::number(window.winId())});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        if (key == QLatin1String("Absolute upper-left X"))
            r.moveLeft(value);
        else if (key == QLatin1String("Absolute upper-left Y"))
            r.moveTop(value);
        else if (key == QLatin1String("Width"))
            r.setWidth(value);
        else if (key == QLatin1String("Height"))
            r.setHeight(value);
    }
    return r;
}

// Waits until `window` is on screen where the window manager put it and Qt
// has heard where that is, so that the pointer lands where the test aims.
inline bool exposedAndPlaced(QWindow& window)
{
    return QTest::qWaitForWindowExposed(&window, 60000) &&
           waitFor([&] { return serverGeometry(window) == window.geometry(); });
}

// Shows `window` with `title` at `geometry` and waits until it is on screen.
inline bool shownAt(QWindow& window, const QString& title, const QRect& geometry)
{
    if (!title.isEmpty())
        window.setTitle(title);
    window.setGeometry(geometry);
    window.show();
    return exposedAndPlaced(window);
}

inline QStringList xy(QPoint p)
{
    return {QString::number(p.x()), QString::number(p.y())};
}

} // namespace tanu::test
