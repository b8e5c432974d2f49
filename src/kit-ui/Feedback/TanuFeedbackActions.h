#pragma once

// What the feedback and about views ask of the kit, for QML:
//
//   TanuFeedbackActions.openInBrowser(appName, "1.4.0", "106", "bug", language, "")
//   TanuFeedbackActions.kindTitle("bug", language)      // "Bug Report"
//   TanuFeedbackActions.accent("deepCobalt")             // a palette's accent
//
// Main thread only. Tests replace the desktop hand-off with setLauncher().

#include "platform/workspace/Workspace.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

class TanuFeedbackActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)

  public:
    explicit TanuFeedbackActions(QObject* parent = nullptr);

    // The desktop hand-off every view uses (browser, file manager).
    static platform::Workspace workspace();
    static void setLauncher(platform::Workspace::Launcher launcher);
    static void resetLauncher();

    QStringList kinds() const;
    Q_INVOKABLE QString kindTitle(const QString& kind, const QString& language) const;
    Q_INVOKABLE QString kindSymbol(const QString& kind) const;

    // Opens the feedback web page; a blank baseUrl uses the configured address.
    Q_INVOKABLE void openInBrowser(const QString& appName, const QString& shortVersion, const QString& buildNumber,
                                   const QString& kind, const QString& language, const QString& baseUrl) const;

    Q_INVOKABLE QString buttonLabel(const QString& language) const;
    Q_INVOKABLE QString buttonTooltip(const QString& language) const;
    // "Version v1.4.0 (106) — Click to view Release History & Logs"
    Q_INVOKABLE QString versionBadgeHelp(const QString& shortVersion, const QString& buildNumber,
                                         const QString& language) const;

    // The product identity (raw value) the program's name resolves to; empty when none.
    Q_INVOKABLE QString identityFor(const QString& appName) const;
    // The palette's accent; an unknown palette gives deepViolet's.
    Q_INVOKABLE QColor accent(const QString& palette) const;
    // A text style at another weight (QML's Font.Medium …), tabular digits on request.
    Q_INVOKABLE QFont font(const QString& style, int weight, bool monospacedDigits = false) const;
    // The system font at a size and weight, with tabular digits on request.
    Q_INVOKABLE QFont systemFont(double size, int weight, bool monospacedDigits = false) const;
    // Whether the language is written right to left.
    Q_INVOKABLE bool isRightToLeft(const QString& language) const;
};

} // namespace tanu::kit::ui
