#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <memory>
#include <string_view>

namespace tanu::platform {

class GraphicsContext;

// One line of text in one font and colour, never wrapped. Line breaks inside
// the text are laid out as blanks.
class TextLine {
  public:
    TextLine(std::string_view text, const Font& font, Rgba color);
    ~TextLine();
    TextLine(TextLine&&) noexcept;
    TextLine& operator=(TextLine&&) noexcept;
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    // False when the text could not be laid out (it is not valid UTF-8);
    // such a line measures empty and draws nothing.
    bool isValid() const;

    // Bounds about the baseline origin, y up, in points. The typographic
    // bounds run from the descent below the baseline to the ascent above it
    // and over the advance width; the glyph-path bounds enclose the ink.
    Rect typographicBounds() const;
    Rect glyphPathBounds() const;

    // Draws the line with its baseline origin at `origin` of the context's
    // current space. The glyphs stand upright whether that space is y-down
    // (a raw surface) or y-up (a flipped page space).
    void draw(GraphicsContext& context, Point origin) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Rgba color_;
};

} // namespace tanu::platform
