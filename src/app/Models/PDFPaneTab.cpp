/*
 * Translates a pane tab to its raw name, title and icon name, and a raw name back to its tab. The
 * switch in rawValue() is the one source of the raw names: fromRawValue() searches by calling it
 * for the cases in allCases.
 */
#include "app/Models/PDFPaneTab.h"

#include "kit/Localization/TanuText.h"

namespace tanu::studio::PDFPaneTabs {

std::string_view rawValue(PDFPaneTab tab)
{
    switch (tab) {
    case PDFPaneTab::edit:
        return "edit";
    case PDFPaneTab::organize:
        return "organize";
    case PDFPaneTab::compressOCR:
        return "compressOCR";
    case PDFPaneTab::securityRedact:
        return "securityRedact";
    case PDFPaneTab::diff:
        return "diff";
    case PDFPaneTab::aiAssistant:
        return "aiAssistant";
    }
    // A value outside the enum reads as the edit tab here, whereas title() and iconName() give
    // empty text for it.
    return "edit";
}

std::optional<PDFPaneTab> fromRawValue(std::string_view raw)
{
    // Compares whole names, case included: "diff" gives the diff tab, "Diff" gives none. A case
    // left out of allCases would have a raw name but never be found by it.
    for (PDFPaneTab tab : allCases)
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

std::string title(PDFPaneTab tab)
{
    switch (tab) {
    case PDFPaneTab::edit:
        return kit::tanuText("Edit", "Düzenle");
    case PDFPaneTab::organize:
        return kit::tanuText("Pages", "Sayfalar");
    case PDFPaneTab::compressOCR:
        return kit::tanuText("Compress & OCR", "Sıkıştır & OCR");
    case PDFPaneTab::securityRedact:
        return kit::tanuText("Redact & Lock", "Sansür & Kilit");
    case PDFPaneTab::diff:
        return kit::tanuText("Diff", "Fark");
    case PDFPaneTab::aiAssistant:
        return kit::tanuText("AI", "Yapay Zeka");
    }
    return {};
}

std::string_view iconName(PDFPaneTab tab)
{
    switch (tab) {
    case PDFPaneTab::edit:
        return "pencil.and.outline";
    case PDFPaneTab::organize:
        return "square.grid.2x2";
    case PDFPaneTab::compressOCR:
        return "doc.text.magnifyingglass";
    case PDFPaneTab::securityRedact:
        return "lock.shield";
    case PDFPaneTab::diff:
        return "arrow.left.arrow.right.square";
    case PDFPaneTab::aiAssistant:
        return "sparkles";
    }
    return {};
}

} // namespace tanu::studio::PDFPaneTabs
