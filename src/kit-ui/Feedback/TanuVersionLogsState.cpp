/*
 * Supplies the version and logs view with two lists: release records and recent entries of the
 * program's log. reloadAll() fills both, while selectLevel(), refresh() and clearLog() read only
 * the entries again, at the chosen level. Log access goes through logger(), which prefers the
 * preview logger and otherwise asks for the shared one by appName_, so the name has to be set
 * before loading. preview() writes samples to a temporary folder and then loads them through the
 * same reloadAll().
 */
#include "TanuVersionLogsState.h"

#include "TanuFeedbackActions.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Utilities/TanuAppLogger.h"
#include "kit/Utilities/TanuReleaseLogReader.h"
#include "platform/bundle/Bundle.h"
#include "platform/io/FileIO.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

#include <algorithm>

#include <fmt/format.h>

namespace tanu::kit::ui {

namespace {
QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

TanuLogLevel levelOf(int level)
{
    // Out-of-range numbers from the view are pulled to the nearest level: -1 becomes index 0 and 7
    // becomes index 3.
    return allTanuLogLevels[static_cast<std::size_t>(std::clamp(level, 0, 3))];
}
} // namespace

TanuVersionLogsState::TanuVersionLogsState(QObject* parent) : QObject(parent) {}
TanuVersionLogsState::~TanuVersionLogsState() = default;

// Looked up on each call, so a changed appName_ takes effect at the next one. The preview logger
// belongs to this object and preview() replaces it, so callers should not keep the reference.
TanuAppLogger& TanuVersionLogsState::logger() const
{
    return previewLogger_ ? *previewLogger_ : TanuAppLogger::shared(appName_.toStdString());
}

void TanuVersionLogsState::preview(int entryCount)
{
    // Held in a member because QTemporaryDir deletes its folder when destroyed, and the log and
    // release files are still read after this method returns.
    previewFolder_ = std::make_unique<QTemporaryDir>();
    const std::filesystem::path folder(previewFolder_->path().toStdString());
    const TanuAppVersion version{shortVersion_.toStdString(), buildNumber_.toStdString()};
    // The callback captures its own copy of the version, so it does not reach back into this
    // object.
    previewLogger_ =
        std::make_unique<TanuAppLogger>(appName_.toStdString(), folder / "logs", TanuAppLogger::defaultMaxFileBytes,
                                        TanuAppLogger::defaultMaxRotatedFiles, [version] { return version; });
    static const char* const samples[][2] = {
        {"document", "Opened report-2026.pdf (48 pages)"},
        {"render", "First page on screen in 84 ms"},
        {"ocr", "Recognised 12 pages with eng+tur"},
        {"export", "Could not write /tmp/out.pdf: permission denied"},
        {"network", "Feedback upload took 1.2 s"},
    };
    for (int i = 0; i < entryCount; ++i) {
        // Levels repeat every 4 entries and texts every 5, so a pairing first recurs after 20.
        // Entry 3 joins the fourth level with the export failure; entry 4 starts again at the
        // first level with the network line.
        const auto level = allTanuLogLevels[static_cast<std::size_t>(i % 4)];
        previewLogger_->log(level, samples[i % 5][0], samples[i % 5][1]);
    }
    const std::string app = appName_.toStdString();
    TanuReleaseLogRecord older;
    older.timestamp = "2026-03-02T10:00:00Z";
    older.app = app;
    older.fromVersion = "1.2.0";
    older.toVersion = "1.3.0";
    older.fromBuild = 98;
    older.toBuild = 101;
    older.bumpKind = "minor";
    older.section = "Added";
    older.summary = "Page thumbnails and drag-and-drop reordering";
    older.summaryI18n = {{"tr", "Sayfa küçük resimleri ve sürükle-bırak sıralama"}};
    older.details = {"Thumbnails load off the main thread", "Undo covers every move"};
    TanuReleaseLogRecord other;
    other.timestamp = "2026-04-11T09:30:00Z";
    // A different app name from the other two records, so the sample file also exercises the app
    // filter passed to load().
    other.app = "OtherApp";
    other.summary = "Not this program's";
    // Starts as a copy, so the fields not set below, such as app and bumpKind, carry over from the
    // older record.
    TanuReleaseLogRecord newer = older;
    newer.timestamp = "2026-05-20T16:45:00Z";
    newer.fromVersion = "1.3.0";
    newer.toVersion = "1.4.0";
    newer.fromBuild = 101;
    newer.toBuild = 106;
    newer.section = "Changed";
    newer.summary = "Faster opening of large documents";
    newer.summaryI18n = {{"tr", "Büyük belgeler daha hızlı açılıyor"}};
    newer.details = {"Pages are read lazily"};
    newer.detailsI18n = {{"tr", {"Sayfalar gerektiğinde okunuyor"}}};
    std::string releases;
    for (const auto* record : {&older, &other, &newer}) {
        releases += record->toJson().dump() + "\n";
    }
    const auto releaseFile = folder / "release-log.jsonl";
    platform::writeFileAtomically(releaseFile, std::string_view(releases));
    // Set before reloadAll(), which would otherwise read the bundled release log.
    releaseLogFile_ = QString::fromStdString(releaseFile.string());
    reloadAll();
}

QString TanuVersionLogsState::timeColumn(const std::string& timestamp)
{
    // "2026-05-20T16:45:00Z" leaves "16:45:00Z" after the T, and the first eight characters give
    // "16:45:00". Without a T, the first eight characters of the whole text are used.
    const auto t = timestamp.find('T');
    // Characters, not bytes: timestamps are ASCII, but a stray line must not be cut inside a character.
    const QString text = qText(t == std::string::npos ? timestamp : timestamp.substr(t + 1));
    return text.left(8);
}

QVariantList TanuVersionLogsState::entries() const
{
    QVariantList list;
    for (const auto& entry : entries_) {
        QVariantMap item;
        item["id"] = qText(entry.id);
        item["time"] = timeColumn(entry.timestamp);
        item["level"] = qText(label(entry.level));
        // The last branch takes every level other than debug, info and warn.
        item["levelRole"] = entry.level == TanuLogLevel::debug  ? "textMuted"
                            : entry.level == TanuLogLevel::info ? "success"
                            : entry.level == TanuLogLevel::warn ? "warning"
                                                                : "danger";
        item["category"] = qText("[" + entry.category + "]");
        item["message"] = qText(entry.message);
        list << item;
    }
    return list;
}

QVariantList TanuVersionLogsState::releases() const
{
    const auto language = TanuLanguageState::languageOf(language_);
    QVariantList list;
    for (const auto& record : releases_) {
        QVariantMap item;
        item["id"] = qText(record.id());
        item["version"] = qText("v" + record.toVersion);
        // The newer preview record gives "Build 106 · minor/Changed".
        item["meta"] = qText(fmt::format("Build {} \u00B7 {}/{}", record.toBuild, record.bumpKind, record.section));
        // The first ten characters are the date part: "2026-05-20" from the newer preview record.
        item["date"] = qText(record.timestamp).left(10);
        item["summary"] = qText(record.localizedSummary(language));
        QStringList details;
        for (const auto& line : record.localizedDetails(language)) {
            details << qText("\u2022 " + line);
        }
        item["details"] = details;
        list << item;
    }
    return list;
}

QString TanuVersionLogsState::logFileName() const
{
    return qText(logger().currentLogFileURL().filename().string());
}

void TanuVersionLogsState::reloadAll()
{
    const std::optional<std::string> app = appName_.toStdString();
    // A file set in releaseLogFile_ takes the place of the bundled log; both are read with the app
    // name as filter.
    releases_ = releaseLogFile_.isEmpty()
                    ? TanuReleaseLogReader::loadBundled(app, platform::Bundle::main())
                    : TanuReleaseLogReader::load(std::filesystem::path(releaseLogFile_.toStdString()), app);
    // fallback_ stands in whenever loading yields no record, whether or not a file was set.
    if (releases_.empty()) {
        releases_ = fallback_;
    }
    entries_ = logger().recentEntries(shownEntries, level_);
    emit changed();
}

void TanuVersionLogsState::selectLevel(int level)
{
    level_ = levelOf(level);
    entries_ = logger().recentEntries(shownEntries, level_);
    emit changed();
}

void TanuVersionLogsState::refresh()
{
    entries_ = logger().recentEntries(shownEntries, level_);
    emit changed();
}

void TanuVersionLogsState::copyLog()
{
    // Read from the logger rather than from entries_, because copiedEntries sets its own limit
    // apart from shownEntries. The level filter is the one on screen.
    const std::string text = logger().exportPlainText(copiedEntries, level_);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(qText(text));
    copiedToast_ = true;
    emit changed();
}

void TanuVersionLogsState::revealFolder()
{
    // Using the shared workspace means a launcher set with setLauncher() also handles this.
    logger().revealInFinder(TanuFeedbackActions::workspace());
}

void TanuVersionLogsState::clearLog()
{
    logger().clear();
    // Read back from the logger instead of just emptied, so the list shows what the log holds
    // after clearing. The releases are left as they are.
    entries_ = logger().recentEntries(shownEntries, level_);
    emit changed();
}

} // namespace tanu::kit::ui
