#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The running program's version for QML: `TanuVersionInfo.shortVersion` and
// `.buildNumber` from its Info.plist (fallbacks 1.0.0 and 100), and the
// version badge's text.
class TanuVersionInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString shortVersion READ shortVersion CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)

  public:
    explicit TanuVersionInfo(QObject* parent = nullptr);

    QString shortVersion() const { return shortVersion_; }
    QString buildNumber() const { return buildNumber_; }

    // "v1.4.2", or "v1.4.2 (87)" with the build.
    Q_INVOKABLE static QString badgeText(const QString& shortVersion, const QString& buildNumber, bool showBuild);

  private:
    QString shortVersion_;
    QString buildNumber_;
};

} // namespace tanu::kit::ui
