/*
 * Drives the quick-actions strip from one constant table, whose rows hold each chip's look, texts,
 * command and target group. Setters store the host's values and announce a change, after which QML
 * reads the chip list again; those that can alter visibility first probe which target applications
 * are reachable. The same visibility test filters the list and guards a click. A triggered command
 * goes either through the awaited executor or by direct delivery, and both report their outcome
 * through the feedback signal.
 */
#include "kit-ui/Suite/TanuSuiteQuickActionsState.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Design/TanuGlassTokens.h"
#include "kit/Localization/TanuText.h"

#include <fmt/format.h>

namespace tanu::kit::ui {
namespace {

using Kind = TanuSuiteCommandKind;

// One row of the chip table. The group number indexes both groupApps and reachable_, so these two
// must keep the same order and a new group needs an entry in each.
struct ChipEntry {
    TanuSuiteQuickActionsState::Chip chip;
    int group; // 0 memory, 1 process manager, 2 system monitor
    const char* en;
    const char* tr;
    const char* symbol;
    // The values 0 and 1 are taken as markers, so those two near-black colours cannot be used as a
    // literal tint.
    std::uint32_t tint; // 0: warning, 1: danger, else sRGB
    // Hidden in compact mode, which drops the disk lab, 24-hour usage and thermals chips and
    // leaves at most six.
    bool fullOnly;
    TanuSuiteCommandKind::Case kind;
    // Read only for commands delivered directly; the awaited path ignores it.
    bool bringToFront;
    const char* tooltipEN;
    const char* tooltipTR;
    const char* successEN;
    const char* successTR;
};

constexpr std::uint32_t warningTint = 0;
constexpr std::uint32_t dangerTint = 1;

using S = TanuSuiteQuickActionsState;
// Row order is the order on screen, because chips() walks the table from top to bottom. Each chip
// value should appear once, since entryOf() returns the first match.
const ChipEntry entries[] = {
    {S::smartOffload, 0, "Smart RAM Offload", "Akıllı RAM Aç", "bolt.fill", 0xA98BFF, false, Kind::ramSmartOffload,
     false, "Trigger RodaZAZ smart memory offload in the background",
     "Arka planda RodaZAZ akıllı bellek rahatlatmayı çalıştır", "Sent Smart RAM Offload to RodaZAZ",
     "RodaZAZ Akıllı RAM Açma tetiklendi"},
    {S::thawApps, 0, "Thaw Apps", "Donukları Uyandır", "sun.max.fill", warningTint, false, Kind::ramThawAll, false,
     "Resume all apps frozen by RodaZAZ", "RodaZAZ tarafından dondurulan tüm uygulamaları uyandır",
     "Sent Thaw All command to RodaZAZ", "RodaZAZ tüm donukları uyandırma komutu gönderildi"},
    {S::diskLab, 0, "Virtual Disk Lab", "Sanal Disk Lab", "externaldrive.badge.timemachine", 0xA98BFF, true,
     Kind::ramOpenDiskLab, true, "Open RodaZAZ Virtual Disk & mmap Pool Lab",
     "RodaZAZ Sanal Disk ve Bellek Havuzu Laboratuvarını aç", "Opening RodaZAZ Virtual Disk Lab",
     "RodaZAZ Sanal Disk Laboratuvarı açılıyor"},
    {S::killFrozen, 1, "Kill Frozen", "Donmuşları Öldür", "xmark.octagon.fill", dangerTint, false, Kind::killAllFrozen,
     false, "Terminate unresponsive or frozen apps via TanuKill",
     "Yanıt vermeyen/donmuş uygulamaları TanuKill ile sonlandır", "Sent Kill All Frozen command to TanuKill",
     "TanuKill'e donmuş uygulamaları öldürme komutu gönderildi"},
    {S::targetWindow, 1, "Target Window", "Pencere Hedefle", "scope", 0xFF6B81, false, Kind::killOpenCrosshair, false,
     "Activate TanuKill crosshair to click-kill any frozen window",
     "Herhangi bir donmuş pencereyi tıklayıp öldürmek için TanuKill nişangahını aç",
     "TanuKill window targeter activated", "TanuKill pencere hedefleme nişangahı açıldı"},
    {S::quickKillHUD, 1, "Quick Kill HUD", "Hızlı Öldür HUD", "bolt.circle.fill", 0xFF6B81, false,
     Kind::killToggleQuickHUD, false, "Toggle TanuKill floating Quick Kill HUD",
     "TanuKill yüzen Hızlı Öldürme panelini aç/kapat", "Toggled TanuKill Quick HUD",
     "TanuKill Hızlı Öldür HUD açıldı/kapatıldı"},
    {S::usage24h, 1, "24h Usage", "24s Analiz", "chart.bar.xaxis", 0xFF6B81, true, Kind::killOpenAnalytics24h, true,
     "Open TanuKill 24h CPU / RAM / Disk analytics", "TanuKill 24 saatlik CPU / RAM / Disk analizini aç",
     "Opening TanuKill 24h Analytics", "TanuKill 24 Saatlik Analiz açılıyor"},
    {S::pulseHUD, 2, "Pulse HUD", "Pulse HUD", "rectangle.inset.topright.filled", 0x38E8FF, false, Kind::pulseToggleHUD,
     false, "Show or hide the TanuPulse floating desktop telemetry HUD",
     "TanuPulse masaüstü yüzen sensör HUD'unu aç/kapat", "Toggled TanuPulse Floating HUD",
     "TanuPulse Masaüstü HUD açıldı/kapatıldı"},
    {S::thermals, 2, "Thermals & Fan", "Sıcaklık & Fan", "thermometer.medium", 0x38E8FF, true,
     Kind::pulseOpenThermalsPower, true, "Open TanuPulse live thermal sensors, fan RPM & power view",
     "TanuPulse canlı sıcaklık sensörleri, fan RPM ve güç ekranını aç", "Opening TanuPulse Thermals & Power",
     "TanuPulse Sıcaklık ve Fan ekranı açılıyor"},
};

constexpr TanuSuiteApp groupApps[] = {TanuSuiteApp::rodaZAZ, TanuSuiteApp::tanuKill, TanuSuiteApp::tanuPulse};

// Takes a plain int because QML passes one to trigger(); a number that matches no row gives null,
// which callers must check.
const ChipEntry* entryOf(int chip)
{
    for (const auto& entry : entries)
        if (entry.chip == chip)
            return &entry;
    return nullptr;
}

// The markers are tested before the value is read as a hex colour.
QColor tintOf(std::uint32_t tint)
{
    if (tint == warningTint)
        return TanuGlass::toQColor(TanuGlassTokens::warning);
    if (tint == dangerTint)
        return TanuGlass::toQColor(TanuGlassTokens::danger);
    return TanuGlass::toQColor(colorFromHex(tint, 1));
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TanuSuiteQuickActionsState::TanuSuiteQuickActionsState(QObject* parent)
    : QObject(parent), executor_(TanuSuiteActions::busExecutor())
{
    refresh();
}

void TanuSuiteQuickActionsState::refresh()
{
    // An unrecognised host name gives no value, and then no group is excluded as the host's own.
    // The chips can therefore show, but trigger() refuses to send without a known sender.
    const auto host = current();
    for (std::size_t i = 0; i < reachable_.size(); ++i) {
        const TanuSuiteApp app = groupApps[i];
        // The host is compared first, so its own group is ruled out without probing the system.
        // Either a command-line tool or an installation is enough for the others.
        reachable_[i] = (!host || *host != app) && (app.isCLIAvailable() || app.isInstalled());
    }
    // Emitted even when nothing differs, so each refresh makes bound views read the chip list
    // again.
    emit changed();
}

void TanuSuiteQuickActionsState::setCurrentApp(const QString& app)
{
    currentApp_ = app;
    refresh();
}

void TanuSuiteQuickActionsState::setFrozenAppCount(int count)
{
    frozenAppCount_ = count;
    refresh();
}

void TanuSuiteQuickActionsState::setProblematicCount(int count)
{
    problematicCount_ = count;
    refresh();
}

void TanuSuiteQuickActionsState::setLanguage(const QString& language)
{
    // Language affects texts only, so the applications are not probed again.
    language_ = language;
    emit changed();
}

void TanuSuiteQuickActionsState::setCompact(bool compact)
{
    compact_ = compact;
    refresh();
}

TanuLanguage TanuSuiteQuickActionsState::lang() const
{
    return TanuLanguageState::languageOf(language_);
}

std::optional<TanuSuiteApp> TanuSuiteQuickActionsState::current() const
{
    return TanuSuiteApp::fromRawValue(currentApp_.toStdString());
}

bool TanuSuiteQuickActionsState::shows(Chip chip) const
{
    const ChipEntry* entry = entryOf(chip);
    // The null check must come first, as the group index is read from the entry. Reachability is
    // the result of the last refresh, not a new probe.
    if (!entry || !reachable_[entry->group] || (entry->fullOnly && compact_))
        return false;
    // Thawing needs at least one frozen application, so both 0 and the unknown value -1 hide this
    // chip.
    return chip != thawApps || frozenAppCount_ >= 1;
}

QString TanuSuiteQuickActionsState::headerTitle() const
{
    return q(tanuText("Suite Actions", "Suite Hızlı İşlemler", lang()));
}

QVariantList TanuSuiteQuickActionsState::chips() const
{
    QVariantList out;
    for (const auto& entry : entries) {
        if (!shows(entry.chip))
            continue;
        std::string en = entry.en;
        std::string tr = entry.tr;
        bool emphasized = false;
        // The chip is visible only from a count of 1, so the suffix needs no check here: with 3
        // frozen applications the title reads "Thaw Apps (3)".
        if (entry.chip == thawApps) {
            const auto count = fmt::format(" ({})", frozenAppCount_);
            en += count;
            tr += count;
        } else if (entry.chip == killFrozen && problematicCount_ >= 1) {
            const auto count = fmt::format(" ({})", problematicCount_);
            en += count;
            tr += count;
            emphasized = true;
        }
        out << QVariantMap{
            {"chip", int(entry.chip)},
            {"title", q(tanuText(en, tr, lang()))},
            {"symbol", QString::fromLatin1(entry.symbol)},
            {"tint", tintOf(entry.tint)},
            {"emphasized", emphasized},
            {"tooltip", q(tanuText(entry.tooltipEN, entry.tooltipTR, lang()))},
        };
    }
    return out;
}

void TanuSuiteQuickActionsState::trigger(int chip)
{
    const ChipEntry* entry = entryOf(chip);
    const auto from = current();
    // Visibility is tested again because QML may pass any number, or a chip that has been hidden
    // since it was drawn.
    if (!entry || !shows(entry->chip))
        return;
    if (!from) {
        qWarning("TanuSuiteQuickActionsStrip: currentApp \"%s\" is not a suite application", qPrintable(currentApp_));
        return;
    }
    const TanuSuiteApp target = groupApps[entry->group];
    const TanuLanguage language = lang();
    // The text and language are fixed at the click, so a language change while the command runs
    // does not alter its feedback.
    const std::string success = tanuText(entry->successEN, entry->successTR, language);
    const TanuSuiteCommandKind kind = entry->kind;
    // Headless commands wait for a result on a worker; the rest need the target's interface and
    // are delivered at once.
    if (kind.isHeadlessFeature()) {
        // Passing this object as the context is what makes the captured pointer valid: the
        // callback is skipped once the object is destroyed.
        TanuSuiteActions::runAwaited(
            this, executor_, kind, *from, target,
            [this, target, language, success](const TanuSuiteCommandResult& result) {
                // The target's own summary wins whether the command succeeded or failed; the fixed
                // texts are used only when it is empty.
                if (!result.summary.empty()) {
                    emit feedback(q(result.summary));
                } else if (result.succeeded) {
                    emit feedback(q(success));
                } else {
                    const std::string name(target.rawValue());
                    emit feedback(q(tanuText(name + " CLI is unavailable", name + " CLI bulunamadı", language)));
                }
            });
        return;
    }
    // An injected bus replaces the shared one for direct deliveries only; awaited commands go
    // through executor_, which has its own setter.
    const auto& bus = bus_ ? *bus_ : TanuSuiteCommandBus::shared();
    const auto delivery = TanuSuiteActions::deliverDirect(bus, kind, *from, target, entry->bringToFront);
    emit feedback(delivery == TanuSuiteActions::Delivery::delivered
                      ? q(success)
                      : q(TanuSuiteActions::failureText(delivery, target, language)));
}

} // namespace tanu::kit::ui
