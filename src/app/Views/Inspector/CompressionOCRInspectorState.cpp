#include "app/Views/Inspector/CompressionOCRInspectorState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "core/Models/PDFCompressionProfile.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <cmath>
#include <fmt/format.h>

namespace tanu::app {

namespace {

long long wholeDPI(const core::PDFCompressionProfile& profile)
{
    return static_cast<long long>(std::trunc(profile.dpi()));
}

} // namespace

QStringList CompressionOCRInspectorState::profileOptions() const
{
    auto web = wholeDPI(core::PDFCompressionProfile::web72DPI());
    auto ebook = wholeDPI(core::PDFCompressionProfile::ebook150DPI());
    auto print = wholeDPI(core::PDFCompressionProfile::print300DPI());
    return {t(fmt::format("Web / Email ({} DPI)", web), fmt::format("Web / E-posta ({} DPI)", web)),
            t(fmt::format("eBook / Balanced ({} DPI)", ebook), fmt::format("e-Kitap / Dengeli ({} DPI)", ebook)),
            t(fmt::format("Print ({} DPI)", print), fmt::format("Baskı ({} DPI)", print)), t("Custom", "Özel")};
}

bool CompressionOCRInspectorState::showsCustom() const
{
    return model() && model()->tools().compressionPresetIndex() == 3;
}

QString CompressionOCRInspectorState::dpiText() const
{
    double dpi = model() ? model()->tools().customDPI() : dpiFrom;
    return QString::fromStdString(fmt::format("{}", static_cast<long long>(std::trunc(dpi))));
}

QString CompressionOCRInspectorState::jpegText() const
{
    double quality = model() ? model()->tools().customJPEGQuality() : qualityFrom;
    return QString::fromStdString(fmt::format("{}%", std::llround(quality * 100)));
}

bool CompressionOCRInspectorState::actionsEnabled() const
{
    return hasTab() && !isBusy() && !isLocked();
}

bool CompressionOCRInspectorState::hasStats() const
{
    return hasTab() && tab()->lastCompressionStats().has_value();
}

QString CompressionOCRInspectorState::statsOriginalText() const
{
    return hasStats()
               ? QString::fromStdString(kit::TanuByteFormatter::format(tab()->lastCompressionStats()->originalBytes))
               : QString();
}

QString CompressionOCRInspectorState::statsCompressedText() const
{
    return hasStats()
               ? QString::fromStdString(kit::TanuByteFormatter::format(tab()->lastCompressionStats()->compressedBytes))
               : QString();
}

QString CompressionOCRInspectorState::percentText(std::int64_t originalBytes, std::int64_t compressedBytes)
{
    double percent = 0;
    if (originalBytes >= 1)
        percent = (static_cast<double>(originalBytes) - static_cast<double>(compressedBytes)) /
                  static_cast<double>(originalBytes) * 100.0;
    return QString::fromStdString(fmt::format("{:.1f}%", percent));
}

QString CompressionOCRInspectorState::statsPercentText() const
{
    if (!hasStats())
        return {};
    const auto& stats = *tab()->lastCompressionStats();
    return percentText(stats.originalBytes, stats.compressedBytes);
}

bool CompressionOCRInspectorState::statsGrew() const
{
    return hasStats() && tab()->lastCompressionStats()->savedBytes() < 0;
}

QString CompressionOCRInspectorState::ocrDescription() const
{
    return t("Runs 100% offline Tesseract OCR and embeds an invisible selectable text layer (TR/EN/DE/ES).",
             "%100 çevrimdışı Tesseract OCR çalıştırır ve görünmez seçilebilir metin katmanı gömer (TR/EN/DE/ES).");
}

bool CompressionOCRInspectorState::hasOCRResult() const
{
    return hasTab() && tab()->lastOCRLineCount().has_value();
}

QString CompressionOCRInspectorState::ocrResultText() const
{
    if (!hasOCRResult())
        return {};
    int count = *tab()->lastOCRLineCount();
    return t(fmt::format("{} text lines embedded", count), fmt::format("{} metin satırı gömüldü", count));
}

bool CompressionOCRInspectorState::canCopyOCRText() const
{
    return hasOCRResult() && tab()->lastOCRText() && !tab()->lastOCRText()->empty();
}

void CompressionOCRInspectorState::compress()
{
    if (model())
        model()->runCompression();
}

void CompressionOCRInspectorState::showDetails()
{
    if (model())
        model()->setIsCompressionSheetPresented(true);
}

void CompressionOCRInspectorState::makeSearchable()
{
    if (model())
        model()->runSearchableOCR();
}

void CompressionOCRInspectorState::copyOCRText()
{
    if (hasTab())
        copyWithToast(QString::fromStdString(tab()->lastOCRText().value_or("")), "OCR text copied.",
                      "OCR metni kopyalandı.");
}

} // namespace tanu::app
