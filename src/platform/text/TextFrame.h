#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/text/Font.h"

#include <memory>
#include <string_view>

namespace tanu::platform {

class GraphicsContext;

// Text set in a rectangle: lines start at the top of the rectangle and wrap
// at its width (between words, inside a word only when it alone is wider
// than the rectangle), line breaks in the text are kept, and the lines that
// do not fit in its height are left out. Lines are aligned to the start of
// their paragraph's direction (left for left-to-right text).
//
// The rectangle is in the context's current space: its top edge is maxY in a
// y-up space (a flipped page context), minY in a y-down one.
class TextFrame {
  public:
    TextFrame(std::string_view text, const Font& font, Rgba color, const Rect& rect);
    ~TextFrame();
    TextFrame(TextFrame&&) noexcept;
    TextFrame& operator=(TextFrame&&) noexcept;
    TextFrame(const TextFrame&) = delete;
    TextFrame& operator=(const TextFrame&) = delete;

    // False when the text could not be laid out (not valid UTF-8).
    bool isValid() const;
    // Lines that fit in the rectangle (the ones draw() shows).
    int visibleLineCount() const;
    // All lines the text wraps into at the rectangle's width.
    int lineCount() const;

    // Draws the visible lines into the context's current y-up space.
    void draw(GraphicsContext& context) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tanu::platform
