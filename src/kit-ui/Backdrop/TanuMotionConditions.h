#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tanu::kit::ui {

// The desktop's reasons to hold animations still, for the whole process (QML:
// `TanuMotion`). Watched on D-Bus where the desktop offers them:
// - the screen asleep: the screen saver's ActiveChanged (GNOME's and the
//   freedesktop one) on the session bus, and logind's PrepareForSleep;
// - low-power mode: the power profile "power-saver" (power-profiles-daemon);
// - reduce motion: the desktop's "enable-animations" set to false (read
//   through the settings portal), or our own preference
//   "com.tanuforge.reduceMotion".
// Signals come only from the named services. Main thread only.
class TanuMotionConditions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TanuMotion)
    QML_SINGLETON
    Q_PROPERTY(bool screenAsleep READ screenAsleep NOTIFY changed)
    Q_PROPERTY(bool lowPowerMode READ lowPowerMode NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(bool desktopReducesMotion READ desktopReducesMotion NOTIFY changed)
    Q_PROPERTY(bool reduceMotionPreference READ reduceMotionPreference WRITE setReduceMotionPreference NOTIFY changed)

  public:
    static constexpr const char* reduceMotionKey = "com.tanuforge.reduceMotion";

    static TanuMotionConditions& shared();
    static TanuMotionConditions* create(QQmlEngine*, QJSEngine*);

    bool screenAsleep() const { return screenSaverActive_ || preparingForSleep_; }
    bool lowPowerMode() const { return lowPower_; }
    bool desktopReducesMotion() const { return desktopReduces_; }
    bool reduceMotionPreference() const { return preference_; }
    bool reduceMotion() const { return desktopReduces_ || preference_; }

    // Stored in the program's preferences.
    void setReduceMotionPreference(bool reduce);

  signals:
    void changed();

  private slots:
    void screenSaverChanged(bool active);
    void prepareForSleep(bool sleeping);
    void powerProfilePropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&);
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    explicit TanuMotionConditions(QObject* parent = nullptr);
    void watch();
    void readInitialState();
    void set(bool& field, bool value);

    bool screenSaverActive_ = false;
    bool preparingForSleep_ = false;
    bool lowPower_ = false;
    bool desktopReduces_ = false;
    bool preference_ = false;
};

} // namespace tanu::kit::ui
