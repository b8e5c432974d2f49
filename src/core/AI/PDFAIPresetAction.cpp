/*
 * Maps each preset of the document assistant to its raw text, button label, symbol name and
 * question, with one switch per property. Raw text is turned back into a preset by a search over
 * the preset list. Labels and most questions come as English and Turkish pairs; a label is picked
 * without a language argument, while a question follows the language the caller hands in.
 */
#include "core/AI/PDFAIPresetAction.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::core {

using kit::tanuText;

std::string_view rawValue(PDFAIPresetAction preset)
{
    switch (preset) {
    case PDFAIPresetAction::summarize:
        return "summarize";
    case PDFAIPresetAction::keyClausesAndRisks:
        return "keyClausesAndRisks";
    case PDFAIPresetAction::extractTablesCSV:
        return "extractTablesCSV";
    }
    // Reached only by a value outside the enumeration; with no default label above, compilers that
    // check enum switches can warn about a new case left out here.
    return {};
}

std::optional<PDFAIPresetAction> pdfAIPresetActionFromRawValue(std::string_view text)
{
    // Only presets listed in allPDFAIPresetActions are searched, so a new case has to be added to
    // that array as well.
    return kit::caseWithRawValue(allPDFAIPresetActions, text);
}

std::string displayName(PDFAIPresetAction preset)
{
    switch (preset) {
    case PDFAIPresetAction::summarize:
        return tanuText("Summarize", "Özetle");
    case PDFAIPresetAction::keyClausesAndRisks:
        return tanuText("Key Clauses / Risks", "Kritik Maddeler / Riskler");
    case PDFAIPresetAction::extractTablesCSV:
        return tanuText("Extract Tables as CSV", "Tabloları CSV Çıkar");
    }
    return {};
}

std::string_view systemIcon(PDFAIPresetAction preset)
{
    switch (preset) {
    case PDFAIPresetAction::summarize:
        return "text.alignleft";
    case PDFAIPresetAction::keyClausesAndRisks:
        return "exclamationmark.shield";
    case PDFAIPresetAction::extractTablesCSV:
        return "tablecells";
    }
    return {};
}

std::string prompt(PDFAIPresetAction preset, kit::TanuLanguage language)
{
    switch (preset) {
    case PDFAIPresetAction::summarize:
        return tanuText("Produce a crisp executive summary of this PDF document with bullet points highlighting key "
                        "figures, dates, and conclusions.",
                        "Bu PDF belgesinin net, maddeli bir yönetici özetini oluştur. Temel rakamları, tarihleri ve "
                        "sonuçları vurgula.",
                        language);
    case PDFAIPresetAction::keyClausesAndRisks:
        return tanuText("Identify and rank the key contractual clauses, obligations, penalties, renewal/termination "
                        "dates, and potential risks in this document.",
                        "Bu belgedeki kritik sözleşme maddelerini, yükümlülükleri, cezai şartları, süre/yenileme "
                        "tarihlerini ve potansiyel riskleri önem sırasına göre listele.",
                        language);
    // One text for both languages; the fence it asks for is the one
    // PDFDocumentAIService::extractCSVContent looks for first.
    case PDFAIPresetAction::extractTablesCSV:
        return "Extract all tabular data or structured line items from the document as clean RFC-4180 CSV with a "
               "header row. Return ONLY valid CSV inside a single ```csv code block without extra commentary.";
    }
    return {};
}

} // namespace tanu::core
