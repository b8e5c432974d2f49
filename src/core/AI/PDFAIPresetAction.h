#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The document assistant's one-click analyses, in button order.
enum class PDFAIPresetAction { summarize, keyClausesAndRisks, extractTablesCSV };

inline constexpr std::array<PDFAIPresetAction, 3> allPDFAIPresetActions{
    PDFAIPresetAction::summarize, PDFAIPresetAction::keyClausesAndRisks, PDFAIPresetAction::extractTablesCSV};

// The case name, also the identifier.
std::string_view rawValue(PDFAIPresetAction preset);
std::optional<PDFAIPresetAction> pdfAIPresetActionFromRawValue(std::string_view text);

// The button label in TanuLanguage::current(), read anew on every call.
std::string displayName(PDFAIPresetAction preset);
// The symbol name of the button.
std::string_view systemIcon(PDFAIPresetAction preset);
// The question the preset asks, in the request's language (the table preset
// asks in English in every language).
std::string prompt(PDFAIPresetAction preset, kit::TanuLanguage language);

} // namespace tanu::core
