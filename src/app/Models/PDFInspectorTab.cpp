/*
 * Translates an inspector tab to its raw name, its title in the interface language and its icon
 * name, and a raw name back to its tab. Both directions of the raw name share one table indexed by
 * the enum's value, while titles and icons come from switches over the cases.
 */
#include "app/Models/PDFInspectorTab.h"

#include "kit/Localization/TanuText.h"
#include "kit/Utilities/TanuRawValue.h"

namespace tanu::studio::PDFInspectorTabs {

namespace {
// The order has to follow the enum's declaration, since a tab's value is its index: diff is 4 and
// finds "diff". Reordering only one side would give tabs the wrong names.
constexpr std::array<std::string_view, 6> tabNames{"edit",           "organize", "compressOCR",
                                                   "securityRedact", "diff",     "aiAssistant"};
}

std::string_view rawValue(PDFInspectorTab tab)
{
    return tabNames[static_cast<std::size_t>(tab)];
}

std::optional<PDFInspectorTab> fromRawValue(std::string_view raw)
{
    return kit::caseWithRawValueIn<PDFInspectorTab>(tabNames, raw);
}

std::string title(PDFInspectorTab tab)
{
    switch (tab) {
    case PDFInspectorTab::edit:
        return kit::tanuText("Edit", "Düzenle");
    case PDFInspectorTab::organize:
        return kit::tanuText("Pages", "Sayfalar");
    case PDFInspectorTab::compressOCR:
        return kit::tanuText("Compress & OCR", "Sıkıştır & OCR");
    case PDFInspectorTab::securityRedact:
        return kit::tanuText("Redact & Lock", "Sansür & Kilit");
    case PDFInspectorTab::diff:
        return kit::tanuText("Diff", "Fark");
    case PDFInspectorTab::aiAssistant:
        return kit::tanuText("AI", "Yapay Zeka");
    }
    // Reached only by a value outside the enum, which gets an empty title.
    return {};
}

std::string_view iconName(PDFInspectorTab tab)
{
    switch (tab) {
    case PDFInspectorTab::edit:
        return "pencil.and.outline";
    case PDFInspectorTab::organize:
        return "square.grid.2x2";
    case PDFInspectorTab::compressOCR:
        return "doc.text.magnifyingglass";
    case PDFInspectorTab::securityRedact:
        return "lock.shield";
    case PDFInspectorTab::diff:
        return "arrow.left.arrow.right.square";
    case PDFInspectorTab::aiAssistant:
        return "sparkles";
    }
    return {};
}

} // namespace tanu::studio::PDFInspectorTabs
