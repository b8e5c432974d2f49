/*
 * Names the blank page sizes for storage and for display, and turns a choice into width and height
 * in points. matchCurrent is the one choice whose size depends on the caller's page.
 */
#include "core/Models/PDFBlankPageSize.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::core {

namespace {
constexpr platform::Size a4{595.28, 841.89};
// Indexed by the enumerator's number, so the order must match the enum; a4Landscape is 2 and takes
// the third name.
constexpr std::array<std::string_view, 4> sizeNames{"matchCurrent", "a4Portrait", "a4Landscape", "letterPortrait"};
} // namespace

std::string_view rawValue(PDFBlankPageSize size)
{
    return sizeNames[static_cast<size_t>(size)];
}

std::optional<PDFBlankPageSize> pdfBlankPageSizeFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValue(allPDFBlankPageSizes, raw);
}

std::string title(PDFBlankPageSize size, kit::TanuLanguage language)
{
    switch (size) {
    case PDFBlankPageSize::matchCurrent:
        return kit::tanuText("Match Current Page", "Aktif Sayfa Boyutu", language);
    case PDFBlankPageSize::a4Portrait:
        return "A4 (595\u00D7842)";
    case PDFBlankPageSize::a4Landscape:
        return kit::tanuText("A4 Landscape", "A4 Yatay", language);
    case PDFBlankPageSize::letterPortrait:
        return "US Letter (612\u00D7792)";
    }
    return {};
}

platform::Size pointSize(PDFBlankPageSize size, std::optional<platform::Size> currentPageSize)
{
    switch (size) {
    case PDFBlankPageSize::matchCurrent:
        // Without a current page this falls back to A4 portrait, so the caller still gets a usable
        // size.
        return currentPageSize.value_or(a4);
    case PDFBlankPageSize::a4Portrait:
        return a4;
    case PDFBlankPageSize::a4Landscape:
        // Landscape is the same sheet with its sides exchanged: 841.89 wide and 595.28 high.
        return {a4.height, a4.width};
    case PDFBlankPageSize::letterPortrait:
        return {612, 792};
    }
    return a4;
}

} // namespace tanu::core
