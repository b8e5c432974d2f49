/*
 * Hands window moves to the window manager and carries out the desktop's titlebar double-click
 * action. A press records its scene position, motion that reaches the platform's drag distance
 * starts the system move, and a release or double click disarms it. A double click reads the
 * setting afresh, from the replaced reader if there is one, else from the settings portal and then
 * from the desktop's own settings, and maps the text to an action on the item's window.
 */
#include "kit-ui/Windows/TanuWindowDragArea.h"

#include "platform/system/DesktopSession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QStyleHints>

namespace tanu::kit::ui {
namespace {

TanuWindowDragArea::SettingReader& settingReader()
{
    static TanuWindowDragArea::SettingReader reader;
    return reader;
}

constexpr const char* schema = "org.gnome.desktop.wm.preferences";
constexpr const char* key = "action-double-click-titlebar";

// The desktop's value through the settings portal, which answers for the
// GNOME keys; no portal, no answer.
std::optional<QString> portalSetting()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return std::nullopt;
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    message << QString::fromLatin1(schema) << QString::fromLatin1(key);
    // Blocks the calling thread for at most 300 ms; a timeout comes back as an error message and
    // so counts as no answer.
    const QDBusMessage reply = session.call(message, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().first();
    // Read wraps the value in a variant of its own, so the text can sit more than one layer deep.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Without a portal (plain X11 desktops) the desktop's settings themselves.
std::optional<QString> desktopSetting()
{
    if (auto value = platform::desktop::settingText(schema, key))
        return QString::fromStdString(*value);
    return std::nullopt;
}

} // namespace

TanuWindowDragArea::TanuWindowDragArea(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

void TanuWindowDragArea::setSettingReader(SettingReader reader)
{
    settingReader() = std::move(reader);
}

std::optional<QString> TanuWindowDragArea::readSetting()
{
    // An installed reader's answer is final: its nullopt does not fall through to the portal.
    // Setting an empty function brings the portal back.
    if (settingReader())
        return settingReader()();
    if (auto value = portalSetting())
        return value;
    return desktopSetting();
}

TanuWindowDragArea::DoubleClickAction TanuWindowDragArea::actionFor(const std::optional<QString>& value)
{
    if (!value)
        return DoubleClickAction::toggleMaximize;
    if (*value == QLatin1String("minimize"))
        return DoubleClickAction::minimize;
    if (*value == QLatin1String("none"))
        return DoubleClickAction::none;
    if (*value == QLatin1String("lower"))
        return DoubleClickAction::lower;
    if (*value == QLatin1String("toggle-maximize-horizontally"))
        return DoubleClickAction::toggleMaximizeHorizontally;
    if (*value == QLatin1String("toggle-maximize-vertically"))
        return DoubleClickAction::toggleMaximizeVertically;
    return DoubleClickAction::toggleMaximize;
}

void TanuWindowDragArea::performDoubleClick()
{
    QQuickWindow* w = window();
    if (!w)
        return;
    switch (actionFor(readSetting())) {
    case DoubleClickAction::minimize:
        w->showMinimized();
        break;
    case DoubleClickAction::lower:
        w->lower();
        break;
    case DoubleClickAction::none:
        break;
    default:
        // Qt cannot maximise one way only: both directions toggle the whole maximisation.
        if (w->visibility() == QWindow::Maximized)
            w->showNormal();
        else
            w->showMaximized();
        break;
    }
}

void TanuWindowDragArea::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    pressPoint_ = event->scenePosition();
    event->accept();
}

void TanuWindowDragArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || !window())
        return;
    // The Manhattan length adds both axes: with a start distance of 10, a motion of 6 across and 4
    // down is enough.
    if ((event->scenePosition() - pressPoint_).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    // Cleared before the move starts, so one press asks for one move at most, even if the window
    // manager refuses; once it takes over, the release may not arrive here.
    pressed_ = false;
    // The window manager moves the window while the button is held.
    if (window()->startSystemMove())
        emit moveStarted();
}

void TanuWindowDragArea::mouseReleaseEvent(QMouseEvent*)
{
    pressed_ = false;
}

void TanuWindowDragArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click's press has armed a drag; without disarming it, motion before the release
    // could start moving a window just minimised or maximised.
    pressed_ = false;
    event->accept();
    performDoubleClick();
}

} // namespace tanu::kit::ui
