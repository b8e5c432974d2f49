/*
 * Supplies the coded name, default wording and default colour of each stamp preset from parallel
 * tables. The preset's numeric value is the index into all of them, so their order must match the
 * enum.
 */
#include "core/Models/PDFStampPreset.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::core {

namespace {
constexpr std::array<std::string_view, 6> presetNames{"approved",     "confidential", "draft",
                                                      "verifiedCopy", "urgent",       "custom"};
// The custom preset also has a starting word, "REVIEWED".
constexpr std::array<std::string_view, 6> wordsEn{"APPROVED",      "CONFIDENTIAL", "DRAFT",
                                                  "VERIFIED COPY", "URGENT",       "REVIEWED"};
constexpr std::array<std::string_view, 6> wordsTr{"ONAYLANDI", "GİZLİ", "TASLAK", "ASLI GİBİDİR", "ACİL", "İNCELENDİ"};

// One column per component, indexed by the preset's position.
constexpr std::array<double, 6> reds{0.08, 0.84, 0.9, 0.08, 0.84, 0.07};
constexpr std::array<double, 6> greens{0.55, 0.16, 0.52, 0.55, 0.16, 0.24};
constexpr std::array<double, 6> blues{0.34, 0.22, 0.06, 0.34, 0.22, 0.56};

// Does no range check, so only declared presets may be passed.
size_t indexOf(PDFStampPreset preset)
{
    return static_cast<size_t>(preset);
}
} // namespace

std::string_view rawValue(PDFStampPreset preset)
{
    return presetNames[indexOf(preset)];
}

std::optional<PDFStampPreset> pdfStampPresetFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValue(allPDFStampPresets, raw);
}

std::string defaultText(PDFStampPreset preset, kit::TanuLanguage language)
{
    return kit::tanuText(wordsEn[indexOf(preset)], wordsTr[indexOf(preset)], language);
}

PDFEditColor defaultColor(PDFStampPreset preset)
{
    size_t i = indexOf(preset);
    // Index 2 gives 0.9, 0.52, 0.06, the same numbers as PDFEditColor::amber. They are copies, so
    // changing that constant leaves the stamps as they are.
    return {reds[i], greens[i], blues[i], 1};
}

} // namespace tanu::core
