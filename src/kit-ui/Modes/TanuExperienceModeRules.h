#pragma once

#include "kit-ui/Modes/TanuExperienceMode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The experience modes for QML (`TanuExperienceModes`), by raw value: titles,
// symbols, stepping and falling back, and the switcher's tooltip.
class TanuExperienceModeRules : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TanuExperienceModes)
    QML_SINGLETON
    Q_PROPERTY(QStringList twoTier READ twoTier CONSTANT)
    Q_PROPERTY(QStringList threeTier READ threeTier CONSTANT)

  public:
    explicit TanuExperienceModeRules(QObject* parent = nullptr);

    QStringList twoTier() const { return names(TanuExperienceModes::twoTier()); }
    QStringList threeTier() const { return names(TanuExperienceModes::threeTier()); }

    // The modes a switcher shows: unknown names dropped; none left gives Easy, Pro.
    Q_INVOKABLE QStringList offered(const QStringList& modes) const;
    Q_INVOKABLE QString title(const QString& mode, const QString& language) const;
    Q_INVOKABLE QString symbolName(const QString& mode) const;
    Q_INVOKABLE QString next(const QString& mode, const QStringList& modes) const;
    Q_INVOKABLE QString clamped(const QString& mode, const QStringList& modes) const;
    // The switcher's tooltip for a number of modes.
    Q_INVOKABLE QString tooltip(int modeCount, const QString& language) const;

  private:
    static QStringList names(const std::vector<TanuExperienceMode>& modes);
    static std::vector<TanuExperienceMode> modesOf(const QStringList& names);
};

} // namespace tanu::kit::ui
