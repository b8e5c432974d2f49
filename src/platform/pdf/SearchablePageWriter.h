#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tanu::platform {

// Writes a PDF of picture pages with an invisible text layer: each page shows
// one JPEG image over its whole media box, and carries text that is not
// drawn (text render mode 3) but can be searched, selected and copied.
//
// The text is set in a glyph-less font: a Type0 font over the recognizer's
// pdf.ttf (one empty glyph) in which every code is a character of the text
// as a 2-byte UTF-16 code (Identity-H; characters beyond U+FFFF are written
// as U+FFFD), every code shows glyph 1, and an identity ToUnicode map gives
// the text back. Every character advances `glyphAdvance` × font size.
// The JPEG bytes go into the file as they are (a DCT stream).
//
// The pages are written straight through qpdf, not through a drawing
// context: cairo drops invisible text.
class SearchablePageWriter {
  public:
    // One run of invisible text: its baseline starts at `origin` (page
    // points, y up); `horizontalScale` stretches it along the baseline
    // (1 = the font's own advance).
    struct TextRun {
        std::string text; // UTF-8
        Point origin;
        double fontSize = 12;
        double horizontalScale = 1;
    };

    // Advance of every character, in units of the font size.
    static constexpr double glyphAdvance = 0.5;
    // The font's descent below the baseline, in units of the font size.
    static constexpr double descent = 0.2;

    // The natural width of `text` in points at `fontSize` (its characters
    // times the advance).
    static double textWidth(const std::string& text, double fontSize);

    // Throws PdfError when the glyph-less font cannot be read.
    SearchablePageWriter();
    ~SearchablePageWriter();
    SearchablePageWriter(const SearchablePageWriter&) = delete;
    SearchablePageWriter& operator=(const SearchablePageWriter&) = delete;

    // Appends a page of `pageSize` points. Throws PdfError when the JPEG
    // bytes are not a baseline or progressive JPEG with 1 or 3 components,
    // or the size is not a positive finite number of points.
    void addPage(Size pageSize, const std::vector<uint8_t>& jpeg, const std::vector<TextRun>& runs);
    int pageCount() const;

    // The finished file, without document information. Throws PdfError.
    std::vector<uint8_t> close();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tanu::platform
