/*
 * Turns a virtual memory summary into the card's badges, bars and tiles, and carries the card's
 * actions to the memory application. Setting a summary also probes again whether that application
 * and its CLI are present, then emits `changed()`, after which the getters compute from the stored
 * record. Smart offload and thaw share `runCommand()`, which reports the awaited result through
 * `feedback`; opening the disk lab delivers directly and speaks only on failure. The actions need
 * `sourceApp` to name a suite application, otherwise they log a warning and send nothing.
 */
#include "kit-ui/Memory/TanuVirtualMemoryGaugeCardState.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit-ui/Memory/TanuMemoryValues.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tanu::kit::ui {
namespace {

constexpr TanuSuiteApp memoryApp = TanuSuiteApp::rodaZAZ;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string bytes(std::int64_t value)
{
    return TanuByteFormatter::format(value);
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    // The separator goes in front of a name once `out` has content, so "a" and "b" give "a, b" and
    // an empty list gives an empty text.
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A share in percent, 0…100; 0 without a whole or for a result that is not a number.
double share(std::int64_t part, std::int64_t whole)
{
    if (whole < 1)
        return 0;
    // Both sides become double before the division, so 3 of 8 gives 37.5 and not 0, and a huge
    // part cannot overflow when multiplied by 100.
    const double p = static_cast<double>(part) / static_cast<double>(whole) * 100;
    return std::isnan(p) || p < 0 ? 0 : std::min(p, 100.0);
}

// Signed overflow is undefined in C++, so the builtin detects it and the sum stops at the limit it
// would have passed. Only operands of the same sign can overflow, which is why the sign of `b`
// alone picks the limit: the largest value plus 1 stays the largest, the smallest plus -1 stays
// the smallest.
std::int64_t saturatedSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum)
               ? (b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min())
               : sum;
}

QColor token(const TanuColor& color)
{
    return TanuGlass::toQColor(color);
}

} // namespace

TanuVirtualMemoryGaugeCardState::TanuVirtualMemoryGaugeCardState(QObject* parent)
    : QObject(parent), executor_(TanuSuiteActions::busExecutor())
{
    // Fills the flags without emitting, since nothing can be connected to `changed()` yet.
    probe();
}

// The answers are a snapshot, taken at construction, on `refresh()` and with each new summary. An
// application installed in between goes unnoticed until the next of these.
void TanuVirtualMemoryGaugeCardState::probe()
{
    const TanuSuiteApp app = memoryApp;
    installed_ = app.isInstalled();
    cliAvailable_ = app.isCLIAvailable();
}

void TanuVirtualMemoryGaugeCardState::refresh()
{
    probe();
    emit changed();
}

void TanuVirtualMemoryGaugeCardState::setSummary(const TanuVirtualMemorySummary& summary)
{
    // Stored before `refresh()` emits, so a handler that reads the card on `changed()` finds the
    // new record together with the new flags.
    summary_ = summary;
    refresh();
}

QVariantMap TanuVirtualMemoryGaugeCardState::summaryMap() const
{
    return TanuMemoryValues::toMap(summary_);
}

void TanuVirtualMemoryGaugeCardState::setSummaryMap(const QVariantMap& map)
{
    setSummary(TanuMemoryValues::summaryFromMap(map));
}

void TanuVirtualMemoryGaugeCardState::setLanguage(const QString& language)
{
    language_ = language;
    emit changed();
}

void TanuVirtualMemoryGaugeCardState::setSourceApp(const QString& app)
{
    sourceApp_ = app;
    emit changed();
}

TanuLanguage TanuVirtualMemoryGaugeCardState::lang() const
{
    return TanuLanguageState::languageOf(language_);
}

// Resolved at each use and not when set: `setSourceApp()` accepts any text, and an unknown name
// shows only when an action is asked for.
std::optional<TanuSuiteApp> TanuVirtualMemoryGaugeCardState::source() const
{
    return TanuSuiteApp::fromRawValue(sourceApp_.toStdString());
}

QColor TanuVirtualMemoryGaugeCardState::statusColor() const
{
    // The first match decides: critical pressure hides the violet of an active expansion, which in
    // turn hides the cyan of swap in use. A single byte of swap is enough for cyan. The result
    // also tints the virtual bar.
    if (summary_.pressureLevel == "critical")
        return token(TanuGlassTokens::danger);
    if (summary_.isRodaZAZVirtualExpansionActive())
        return token(TanuGlassTokens::accentViolet);
    if (summary_.swapUsedBytes >= 1)
        return token(TanuGlassTokens::accentCyan);
    return token(TanuGlassTokens::success);
}

QString TanuVirtualMemoryGaugeCardState::title() const
{
    return q(tanuText("Virtual Memory & RodaZAZ Pools", "Sanal Bellek & RodaZAZ Havuzları", lang()));
}

QString TanuVirtualMemoryGaugeCardState::stateBadge() const
{
    return vmActive() ? q(tanuText("ACTIVE", "AÇIK", lang())) : q(tanuText("STANDBY", "HAZIR", lang()));
}

QString TanuVirtualMemoryGaugeCardState::effectiveBadge() const
{
    const auto allocated = summary_.totalVirtualAllocatedBytes();
    if (allocated < 1)
        return {};
    // The sum is saturated because the counts can come straight from a QML map, where nothing
    // limits them. With 16 GiB physical and 8 GiB allocated, the effective size is 24 GiB.
    const auto effective = bytes(saturatedSum(summary_.physicalTotalBytes, allocated));
    return q(tanuText("Effective: " + effective, "Efektif: " + effective, lang()));
}

QString TanuVirtualMemoryGaugeCardState::smartOffloadTitle() const
{
    return q(tanuText("Smart Offload", "Akıllı RAM Aç", lang()));
}

QString TanuVirtualMemoryGaugeCardState::thawTitle() const
{
    const auto count = fmt::format("{}", summary_.frozenAppCount);
    return q(tanuText("Thaw (" + count + ")", "Uyandır (" + count + ")", lang()));
}

double TanuVirtualMemoryGaugeCardState::physicalPercent(const TanuVirtualMemorySummary& summary)
{
    return share(summary.physicalUsedBytes, summary.physicalTotalBytes);
}

// `share()` limits the value before it is rounded, so the result stays within 0…100; 1 of 8 is
// 12.5 and gives 13.
std::int64_t TanuVirtualMemoryGaugeCardState::swapPercent(const TanuVirtualMemorySummary& summary)
{
    return std::llround(share(summary.swapUsedBytes, summary.swapTotalBytes));
}

QVariantList TanuVirtualMemoryGaugeCardState::bars() const
{
    // Kept unrounded for the bar and rounded only in the text: 1 of 3 reads 33% but fills a third.
    const double p = physicalPercent(summary_);
    const std::string physical = bytes(summary_.physicalUsedBytes) + " / " + bytes(summary_.physicalTotalBytes) +
                                 fmt::format(" ({}%)", std::llround(p));
    const double virtualPercent = summary_.virtualUsedPercent();
    // Without an allocation there is no whole to compare with, so a standby text replaces both the
    // sizes and the percentage.
    const std::string virtualValue = summary_.totalVirtualAllocatedBytes() < 1
                                         ? tanuText("0 B (Standby)", "0 B (Boşta)", lang())
                                         : bytes(summary_.totalVirtualUsedBytes()) + " / " +
                                               bytes(summary_.totalVirtualAllocatedBytes()) +
                                               fmt::format(" ({}%)", std::llround(virtualPercent));
    // The physical bar leaves `tint` an invalid colour and sets `usesAccent`, so a reader has to
    // look at `usesAccent` before using `tint`. The virtual bar does the opposite and follows the
    // card's status colour.
    return {
        QVariantMap{{"title", q(tanuText("Physical RAM", "Fiziksel RAM", lang()))},
                    {"value", q(physical)},
                    {"fraction", p / 100},
                    {"usesAccent", true},
                    {"tint", QColor()}},
        QVariantMap{
            {"title", q(tanuText("Virtual RAM Area (Swap + RodaZAZ)", "Sanal RAM Alanı (Swap + RodaZAZ)", lang()))},
            {"value", q(virtualValue)},
            {"fraction", virtualPercent / 100},
            {"usesAccent", false},
            {"tint", statusColor()}},
    };
}

QVariantList TanuVirtualMemoryGaugeCardState::tiles() const
{
    const auto& s = summary_;
    const std::string off = tanuText("Off", "Kapalı", lang());
    const QColor muted = token(TanuGlassTokens::textMuted);

    // The swap of this system: Linux's swap devices and files; an encrypted
    // swap is a dm-crypt mapping.
    std::string swapLabel = "Linux Swap";
    // The count is added only when there is one: 2 gives "Linux Swap (2)", 0 leaves the bare
    // label.
    if (s.swapFileCount >= 1)
        swapLabel += fmt::format(" ({})", s.swapFileCount);
    std::string swapDetail;
    // Empty without a swap total, as a percentage would mean nothing then. With 1 of 4 GiB used
    // and no encryption it reads "25% • Plain".
    if (s.swapTotalBytes >= 1)
        swapDetail = fmt::format("{}% • {}", swapPercent(s), s.swapEncrypted ? "dm-crypt" : "Plain");

    // One tile serves two facts. A mounted RAM disk puts its total size here; otherwise the number
    // of frozen applications is shown, so 3 of them give "3 frozen" in English.
    const std::string ramValue = s.mountedRAMDiskCount < 1
                                     ? fmt::format("{} ", s.frozenAppCount) + tanuText("frozen", "donuk", lang())
                                     : bytes(s.ramDiskTotalBytes);
    // Reclaimed memory takes the detail even while RAM disks are mounted; their names appear only
    // when nothing was reclaimed.
    const std::string ramDetail =
        s.reclaimedFromFrozenBytes >= 1 ? "↓ " + bytes(s.reclaimedFromFrozenBytes) : joined(s.ramDiskNames);

    auto tile = [](const std::string& label, const std::string& value, const std::string& detail, const QColor& tint) {
        return QVariantMap{{"label", q(label)}, {"value", q(value)}, {"detail", q(detail)}, {"tint", tint}};
    };
    // For the pools and the sparse disks, value and tint test the same count, so "Off" goes with
    // the muted tint. The count decides and not the size: an active pool that occupies 0 bytes
    // still shows its sizes.
    return {
        tile(swapLabel, bytes(s.swapUsedBytes) + " / " + bytes(s.swapTotalBytes), swapDetail,
             s.swapUsedBytes >= 1 ? token(TanuGlassTokens::accentCyan) : token(TanuGlassTokens::textSecondary)),
        tile(tanuText("mmap Disk Pools", "Disk Bellek Havuzu", lang()),
             s.activeDiskPoolCount < 1 ? off : bytes(s.diskPoolActualDiskBytes) + " / " + bytes(s.diskPoolVirtualBytes),
             joined(s.diskPoolNames), s.activeDiskPoolCount >= 1 ? token(TanuGlassTokens::accentViolet) : muted),
        tile(tanuText("Virtual Sparse Disk", "Sanal Seyrek Disk", lang()),
             s.mountedSparseDiskCount < 1 ? off
                                          : bytes(s.sparseDiskActualBytes) + " / " + bytes(s.sparseDiskVirtualBytes),
             joined(s.sparseDiskNames), s.mountedSparseDiskCount >= 1 ? QColor(0x47, 0xE6, 0xC1) : muted),
        tile(tanuText("RAM-Disk / Frozen", "RAM-Disk / Donuk", lang()), ramValue, ramDetail,
             s.mountedRAMDiskCount >= 1 || s.frozenAppCount >= 1 ? token(TanuGlassTokens::warning) : muted),
    };
}

void TanuVirtualMemoryGaugeCardState::runCommand(TanuSuiteCommandKind kind)
{
    const auto from = source();
    if (!from) {
        qWarning("TanuVirtualMemoryGaugeCard: sourceApp \"%s\" is not a suite application", qPrintable(sourceApp_));
        return;
    }
    // Resolved now and captured by value, so the feedback keeps the language of the moment of the
    // call even if the card's language changes while the command runs.
    const TanuLanguage language = lang();
    TanuSuiteActions::runAwaited(
        this, executor_, kind, *from, memoryApp, [this, kind, language](const TanuSuiteCommandResult& result) {
            // A summary in the result wins whether the command succeeded or not; the fixed texts
            // below only stand in for an empty one.
            if (!result.summary.empty()) {
                emit feedback(q(result.summary));
            } else if (!result.succeeded) {
                // The routes always explain a failure; should one not, the
                // user still learns that the command did not go through.
                emit feedback(
                    q(tanuText("RodaZAZ did not complete the command", "RodaZAZ komutu tamamlayamadı", language)));
            } else if (kind == TanuSuiteCommandKind::ramSmartOffload) {
                emit feedback(
                    q(tanuText("Completed RodaZAZ Smart RAM Offload", "RodaZAZ Akıllı RAM Açma tamamlandı", language)));
            } else {
                // Reached by every successful kind other than the smart offload. That is right
                // while `thawAll()` is the only other caller; a further command needs a branch of
                // its own.
                emit feedback(q(tanuText("Thawed all frozen apps via RodaZAZ CLI",
                                         "RodaZAZ CLI ile donuk uygulamalar uyandırıldı", language)));
            }
        });
}

void TanuVirtualMemoryGaugeCardState::smartOffload()
{
    runCommand(TanuSuiteCommandKind::ramSmartOffload);
}

void TanuVirtualMemoryGaugeCardState::thawAll()
{
    runCommand(TanuSuiteCommandKind::ramThawAll);
}

void TanuVirtualMemoryGaugeCardState::openDiskLab()
{
    const auto from = source();
    if (!from) {
        qWarning("TanuVirtualMemoryGaugeCard: sourceApp \"%s\" is not a suite application", qPrintable(sourceApp_));
        return;
    }
    // A bus set on this object takes the place of the shared one. `runCommand()` does not look at
    // it, as its commands go through `executor_`.
    const auto& bus = bus_ ? *bus_ : TanuSuiteCommandBus::shared();
    const auto delivery =
        TanuSuiteActions::deliverDirect(bus, TanuSuiteCommandKind::ramOpenDiskLab, *from, memoryApp, true);
    // The outcome is known as soon as the delivery returns, so the feedback is emitted within this
    // call and the language can be read here instead of being captured beforehand.
    if (delivery != TanuSuiteActions::Delivery::delivered)
        emit feedback(q(TanuSuiteActions::failureText(delivery, memoryApp, lang())));
}

} // namespace tanu::kit::ui
