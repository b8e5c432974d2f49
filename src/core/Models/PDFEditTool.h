#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The editing tools of the vector editor, in the order they are offered.
enum class PDFEditTool {
    select,
    text,
    whiteout,
    highlight,
    ink,
    rectangle,
    ellipse,
    arrow,
    note,
    stamp,
    signature,
    image
};

inline constexpr std::array<PDFEditTool, 12> allPDFEditTools{
    PDFEditTool::select, PDFEditTool::text,      PDFEditTool::whiteout,  PDFEditTool::highlight,
    PDFEditTool::ink,    PDFEditTool::rectangle, PDFEditTool::ellipse,   PDFEditTool::arrow,
    PDFEditTool::note,   PDFEditTool::stamp,     PDFEditTool::signature, PDFEditTool::image};

// The case name; also the tool's identity.
std::string_view rawValue(PDFEditTool tool);
// Exact, case-sensitive case name; none for anything else.
std::optional<PDFEditTool> pdfEditToolFromRawValue(std::string_view raw);
// The symbol image shown for the tool.
std::string_view iconName(PDFEditTool tool);
std::string title(PDFEditTool tool, kit::TanuLanguage language);
// One-sentence usage hint.
std::string hint(PDFEditTool tool, kit::TanuLanguage language);

} // namespace tanu::core
