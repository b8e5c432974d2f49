/*
 * Keeps the texts of the editing tools in one table and answers each lookup from it. The enum
 * value of a tool is its row number, so raw name, symbol, title and hint come from the same row.
 * Titles and hints exist in English and Turkish and are chosen by the language passed in, while
 * raw names and symbols are the same for both languages.
 */
#include "core/Models/PDFEditTool.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::core {

namespace {
// One table row. The rows are filled by position and each member is a string_view, so two swapped
// texts would compile without complaint.
struct ToolTexts {
    // The coded name, which can differ from the visible title: "rectangle" is shown as "Box" and
    // "ink" as "Draw". Changing it would make names stored earlier unreadable.
    std::string_view raw;
    std::string_view icon;
    std::string_view titleEn, titleTr;
    std::string_view hintEn, hintTr;
};

// Indexed by the tool's position in declaration order.
constexpr std::array<ToolTexts, 12> toolTexts{{
    {"select", "cursorarrow", "Select", "Seç",
     "Click an element to select, drag to move, drag bottom-right handle to resize.",
     "Öğeyi seçmek için tıklayın, taşımak için sürükleyin, sağ alt köşeden boyutlandırın."},
    {"text", "character.textbox", "Text", "Metin", "Click or drag on any page to place editable vector text.",
     "Düzenlenebilir vektör metin eklemek için sayfaya tıklayın veya kutu çizin."},
    {"whiteout", "eraser.fill", "Whiteout", "Beyazlat",
     "Drag over existing text to cover it cleanly, then optionally type replacement text.",
     "Mevcut metni kapatmak için üzerine kutu çizin; isterseniz üzerine yeni metin yazın."},
    {"highlight", "highlighter", "Highlight", "Vurgula",
     "Drag across text or paragraphs to apply translucent highlight.",
     "Vurgulamak istediğiniz metnin üzerine sürükleyin."},
    {"ink", "pencil.tip", "Draw", "Kalem", "Draw smoothly with mouse or trackpad directly on the PDF page.",
     "Fare veya trackpad ile doğrudan PDF sayfasına serbest çizim yapın."},
    {"rectangle", "rectangle", "Box", "Kutu", "Drag on the page to draw a crisp vector rectangle.",
     "Sayfada vektör dikdörtgen çizmek için sürükleyin."},
    {"ellipse", "circle", "Circle", "Elips", "Drag on the page to draw a crisp vector ellipse or circle.",
     "Sayfada vektör elips veya daire çizmek için sürükleyin."},
    {"arrow", "arrow.up.right", "Arrow", "Ok", "Drag from start to target point to draw a directional arrow.",
     "Başlangıçtan hedefe sürükleyerek yönlü ok çizin."},
    {"note", "note.text", "Note", "Not", "Click anywhere on the page to place a comment sticky note.",
     "Yorum notu eklemek için sayfanın istediğiniz yerine tıklayın."},
    {"stamp", "seal.fill", "Stamp", "Damga",
     "Click or drag on the page to stamp APPROVED / CONFIDENTIAL / custom seal.",
     "Damga / kaşe yerleştirmek için sayfaya tıklayın veya alan çizin."},
    {"signature", "signature", "Sign", "İmza",
     "Draw your signature in the inspector pad, then click or drag on the page to place it.",
     "Sağdaki imza pedine imzanızı çizin, ardından sayfaya tıklayarak veya sürükleyerek yerleştirin."},
    {"image", "photo.badge.plus", "Image", "Görsel",
     "Choose a PNG/JPEG logo or seal in the inspector, then click or drag on the page.",
     "Sağ panelden PNG/JPEG görsel veya kaşe seçin, ardından sayfaya yerleştirin."},
}};

// No bounds check, so the tool must be a declared enum value. Ink, for example, is 4 and gets the
// fifth row. A tool inserted into the enum needs its row at the same position, or the later tools
// show their neighbour's texts.
const ToolTexts& textsOf(PDFEditTool tool)
{
    return toolTexts[static_cast<size_t>(tool)];
}
} // namespace

std::string_view rawValue(PDFEditTool tool)
{
    return textsOf(tool).raw;
}

std::optional<PDFEditTool> pdfEditToolFromRawValue(std::string_view raw)
{
    // Searches the list in the header, so a tool left out of that list is not found even if it has
    // a row here.
    return kit::caseWithRawValue(allPDFEditTools, raw);
}

std::string_view iconName(PDFEditTool tool)
{
    return textsOf(tool).icon;
}

std::string title(PDFEditTool tool, kit::TanuLanguage language)
{
    const ToolTexts& t = textsOf(tool);
    // English goes first, then Turkish.
    return kit::tanuText(t.titleEn, t.titleTr, language);
}

std::string hint(PDFEditTool tool, kit::TanuLanguage language)
{
    const ToolTexts& t = textsOf(tool);
    return kit::tanuText(t.hintEn, t.hintTr, language);
}

} // namespace tanu::core
