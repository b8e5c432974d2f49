#include "app/Models/PDFInspectorTab.h"

#include "kit/Localization/TanuText.h"

namespace tanu::studio::PDFInspectorTabs {

std::string_view rawValue(PDFInspectorTab tab)
{
    switch (tab) {
    case PDFInspectorTab::edit:
        return "edit";
    case PDFInspectorTab::organize:
        return "organize";
    case PDFInspectorTab::compressOCR:
        return "compressOCR";
    case PDFInspectorTab::securityRedact:
        return "securityRedact";
    case PDFInspectorTab::diff:
        return "diff";
    case PDFInspectorTab::aiAssistant:
        return "aiAssistant";
    }
    return "edit";
}

std::optional<PDFInspectorTab> fromRawValue(std::string_view raw)
{
    for (PDFInspectorTab tab : allCases)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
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
