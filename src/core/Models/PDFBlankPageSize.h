#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "platform/graphics/Geometry.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The sizes offered for an inserted blank page.
enum class PDFBlankPageSize { matchCurrent, a4Portrait, a4Landscape, letterPortrait };

inline constexpr std::array<PDFBlankPageSize, 4> allPDFBlankPageSizes{
    PDFBlankPageSize::matchCurrent, PDFBlankPageSize::a4Portrait, PDFBlankPageSize::a4Landscape,
    PDFBlankPageSize::letterPortrait};

std::string_view rawValue(PDFBlankPageSize size);
std::optional<PDFBlankPageSize> pdfBlankPageSizeFromRawValue(std::string_view raw);
// "A4 (595×842)" and "US Letter (612×792)" are the same in every language.
std::string title(PDFBlankPageSize size, kit::TanuLanguage language);
// Width × height in points. matchCurrent gives the current page size as it
// is (A4 portrait when there is none); the others ignore it.
platform::Size pointSize(PDFBlankPageSize size, std::optional<platform::Size> currentPageSize);

} // namespace tanu::core
