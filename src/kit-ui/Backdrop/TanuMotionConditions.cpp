/*
 * Gathers the system's reasons to hold motion still, from a stored preference and from D-Bus, into
 * a few flags on one shared object. Construction subscribes to the services' signals and then asks
 * for the current values in the background. Later signals and replies alike go through set, which
 * emits changed only when a flag really flips. That signal carries no detail, so listeners such as
 * the backdrop read the conditions again.
 */
#include "kit-ui/Backdrop/TanuMotionConditions.h"

#include "platform/prefs/Preferences.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QJSEngine>

namespace tanu::kit::ui {
namespace {
const QString gnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString freedesktopScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString powerProfiles = QStringLiteral("net.hadess.PowerProfiles");
const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString desktopInterface = QStringLiteral("org.gnome.desktop.interface");
const QString enableAnimations = QStringLiteral("enable-animations");

// A D-Bus variant nested in variants, as the settings portal returns it.
QVariant unwrap(QVariant value)
{
    // Takes off one layer per turn: a variant holding a variant holding false ends as a plain
    // false. A value that is no D-Bus variant comes back as it was.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

TanuMotionConditions& TanuMotionConditions::shared()
{
    // Built on first use and never deleted, so items torn down late at exit can still disconnect
    // from it.
    static TanuMotionConditions* instance = new TanuMotionConditions;
    return *instance;
}

TanuMotionConditions* TanuMotionConditions::create(QQmlEngine*, QJSEngine*)
{
    auto* instance = &shared();
    // QML would otherwise own the object a singleton factory returns and delete it with its
    // engine, while C++ code still uses it.
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

TanuMotionConditions::TanuMotionConditions(QObject* parent) : QObject(parent)
{
    // Without a stored value, motion is not reduced. The field is written directly, as nobody can
    // be connected yet.
    preference_ = platform::Preferences::standard().boolean(reduceMotionKey).value_or(false);
    // Subscribing comes before asking: a change that happens between the two then arrives as a
    // signal instead of being lost.
    watch();
    readInitialState();
}

// The early return matters because sources can repeat themselves: two screen saver services
// reporting the same state cause one changed, not two.
void TanuMotionConditions::set(bool& field, bool value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void TanuMotionConditions::setReduceMotionPreference(bool reduce)
{
    // Stored before changed goes out, so a listener that looks at the preferences finds the new
    // value.
    platform::Preferences::standard().set(reduceMotionKey, platform::Json(reduce));
    set(preference_, reduce);
}

// The slots are named by string, so a renamed slot or altered parameter list still compiles and
// fails only when connecting at run time. A bus that is not there is skipped and its flags keep
// their values.
void TanuMotionConditions::watch()
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Desktops differ in which screen saver interface they offer, so both are watched and feed
        // the same slot; the latest signal decides.
        session.connect(gnomeScreenSaver, QStringLiteral("/org/gnome/ScreenSaver"), gnomeScreenSaver,
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
        session.connect(freedesktopScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), freedesktopScreenSaver,
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverChanged(bool)));
        session.connect(portal, portalPath, portalSettings, QStringLiteral("SettingChanged"), this,
                        SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    }
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.connect(login1, QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                       SLOT(prepareForSleep(bool)));
        system.connect(powerProfiles, QStringLiteral("/net/hadess/PowerProfiles"),
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"), this,
                       SLOT(powerProfilePropertiesChanged(QString, QVariantMap, QStringList)));
    }
}

// Asks only for the animation setting and the power profile. The screen saver and sleep flags keep
// their initial values until a signal arrives.
void TanuMotionConditions::readInitialState()
{
    // Asynchronous: a missing service answers with an error and changes nothing.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        auto message = QDBusMessage::createMethodCall(portal, portalPath, portalSettings, QStringLiteral("Read"));
        message << desktopInterface << enableAnimations;
        // The call gives up after 2000 ms. The watcher is a child of this object and removes
        // itself with deleteLater, since it is still emitting finished when the handler runs.
        auto* watcher = new QDBusPendingCallWatcher(session.asyncCall(message, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<QDBusVariant> reply = *call;
            if (reply.isValid()) {
                const QVariant value = unwrap(QVariant::fromValue(reply.value()));
                // The setting says whether animations are on and the flag says the opposite:
                // enable-animations false sets desktopReduces_ to true. Any other type is ignored.
                if (value.typeId() == QMetaType::Bool)
                    set(desktopReduces_, !value.toBool());
            }
            call->deleteLater();
        });
    }
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        auto message =
            QDBusMessage::createMethodCall(powerProfiles, QStringLiteral("/net/hadess/PowerProfiles"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        // Get wants the interface and then the property; here the interface has the same name as
        // the service.
        message << powerProfiles << QStringLiteral("ActiveProfile");
        auto* watcher = new QDBusPendingCallWatcher(system.asyncCall(message, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<QDBusVariant> reply = *call;
            // Only "power-saver" counts as low power; "balanced" or "performance" clears the flag,
            // while an error reply leaves it alone.
            if (reply.isValid())
                set(lowPower_, reply.value().variant().toString() == QLatin1String("power-saver"));
            call->deleteLater();
        });
    }
}

void TanuMotionConditions::screenSaverChanged(bool active)
{
    set(screenSaverActive_, active);
}

// login1 sends true just before the system sleeps and false once it wakes, so the flag clears
// itself.
void TanuMotionConditions::prepareForSleep(bool sleeping)
{
    set(preparingForSleep_, sleeping);
}

void TanuMotionConditions::powerProfilePropertiesChanged(const QString& interface, const QVariantMap& changedValues,
                                                         const QStringList&)
{
    // PropertiesChanged is shared by all interfaces of the object, so others are turned away
    // first.
    if (interface != powerProfiles)
        return;
    const auto it = changedValues.find(QStringLiteral("ActiveProfile"));
    // The map holds only what changed; a missing ActiveProfile means the profile is as before, not
    // that it is empty.
    if (it != changedValues.end())
        set(lowPower_, unwrap(*it).toString() == QLatin1String("power-saver"));
}

void TanuMotionConditions::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    // The portal announces changes of other settings through this signal too, so both group and
    // key must match.
    if (group != desktopInterface || key != enableAnimations)
        return;
    const QVariant v = unwrap(value.variant());
    if (v.typeId() == QMetaType::Bool)
        set(desktopReduces_, !v.toBool());
}

} // namespace tanu::kit::ui
