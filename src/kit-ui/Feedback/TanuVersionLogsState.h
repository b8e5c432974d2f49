#pragma once

// The version-and-logs view's lists and actions, for QML:
//
//   TanuVersionLogsState { id: logs; appName: "TanuPDF"; language: "en" }
//   Component.onCompleted: logs.reloadAll()
//   Repeater { model: logs.entries; delegate: Text { text: modelData.message } }
//
// The log is the program's shared logger (TanuAppLogger::shared(appName));
// the release history is the bundle's release log, or releaseLogFile when
// set. Main thread only; every call is synchronous.

#include "kit/Utilities/TanuLogEntry.h"
#include "kit/Utilities/TanuLogLevel.h"
#include "kit/Utilities/TanuReleaseLogRecord.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace tanu::kit {
class TanuAppLogger;
}

namespace tanu::kit::ui {

class TanuVersionLogsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appName MEMBER appName_ NOTIFY changed)
    Q_PROPERTY(QString shortVersion MEMBER shortVersion_ NOTIFY changed)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber_ NOTIFY changed)
    Q_PROPERTY(QString language MEMBER language_ NOTIFY changed)
    Q_PROPERTY(QString releaseLogFile MEMBER releaseLogFile_ NOTIFY changed)
    Q_PROPERTY(int selectedMinLevel READ selectedMinLevel WRITE selectLevel NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(QVariantList releases READ releases NOTIFY changed)
    Q_PROPERTY(bool copiedToast READ copiedToast NOTIFY changed)
    Q_PROPERTY(QString logFileName READ logFileName NOTIFY changed)

  public:
    static constexpr int shownEntries = 120;
    static constexpr int copiedEntries = 250;

    explicit TanuVersionLogsState(QObject* parent = nullptr);
    ~TanuVersionLogsState() override;

    int selectedMinLevel() const { return static_cast<int>(level_); }
    QVariantList entries() const;
    QVariantList releases() const;
    bool copiedToast() const { return copiedToast_; }
    QString logFileName() const;
    int entryCount() const { return static_cast<int>(entries_.size()); }

    // Shown when the release log has no record of the program.
    void setFallbackReleases(std::vector<TanuReleaseLogRecord> records) { fallback_ = std::move(records); }

    // The time column: the eight characters after the first "T", else the first eight.
    static QString timeColumn(const std::string& timestamp);

    Q_INVOKABLE void reloadAll();
    // 0 All, 1 INFO+, 2 WARN+, 3 ERROR.
    Q_INVOKABLE void selectLevel(int level);
    Q_INVOKABLE void refresh();
    // The newest 250 matching entries, oldest first, onto the clipboard.
    Q_INVOKABLE void copyLog();
    Q_INVOKABLE void revealFolder();
    Q_INVOKABLE void clearLog();

    // A sample log and release history in a private temporary folder, for
    // pictures of the view: entries of every level, two programs' releases.
    Q_INVOKABLE void preview(int entryCount);

  signals:
    void changed();

  private:
    TanuAppLogger& logger() const;

    QString appName_;
    QString shortVersion_;
    QString buildNumber_;
    QString language_ = QStringLiteral("en");
    QString releaseLogFile_;
    TanuLogLevel level_ = TanuLogLevel::debug;
    std::vector<TanuLogEntry> entries_;
    std::vector<TanuReleaseLogRecord> releases_;
    std::vector<TanuReleaseLogRecord> fallback_;
    bool copiedToast_ = false;
    std::unique_ptr<QTemporaryDir> previewFolder_;
    std::unique_ptr<TanuAppLogger> previewLogger_;
};

} // namespace tanu::kit::ui
