#pragma once

#include "core/Models/PDFEditColor.h"
#include "kit/Localization/TanuLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The rubber-stamp presets: each proposes a word and a colour for a new stamp item.
enum class PDFStampPreset { approved, confidential, draft, verifiedCopy, urgent, custom };

inline constexpr std::array<PDFStampPreset, 6> allPDFStampPresets{
    PDFStampPreset::approved,     PDFStampPreset::confidential, PDFStampPreset::draft,
    PDFStampPreset::verifiedCopy, PDFStampPreset::urgent,       PDFStampPreset::custom};

std::string_view rawValue(PDFStampPreset preset);
std::optional<PDFStampPreset> pdfStampPresetFromRawValue(std::string_view raw);
// The stamp word.
std::string defaultText(PDFStampPreset preset, kit::TanuLanguage language);
// The stamp colour, opaque.
PDFEditColor defaultColor(PDFStampPreset preset);

} // namespace tanu::core
