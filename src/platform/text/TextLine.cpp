#include "platform/text/TextLine.h"

#include "GraphicsInternals.h"
#include "TextLayout.h"
#include "platform/graphics/GraphicsContext.h"

#include <string>

namespace tanu::platform {

struct TextLine::Impl {
    textlayout::GObjectRef<PangoLayout> layout;
    PangoLayoutLine* line = nullptr; // owned by the layout
};

namespace {
// A single line: every kind of line break becomes a blank.
std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += ' ';
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            out += ' '; // U+0085 next line
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += ' '; // U+2028 line separator, U+2029 paragraph separator
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
} // namespace

TextLine::TextLine(std::string_view text, const Font& font, Rgba color) : impl_(std::make_unique<Impl>()), color_(color)
{
    impl_->layout = textlayout::makeLayout(oneLine(text), font);
    if (!impl_->layout)
        return;
    pango_layout_set_single_paragraph_mode(impl_->layout.get(), TRUE);
    impl_->line = pango_layout_get_line_readonly(impl_->layout.get(), 0);
}

TextLine::~TextLine() = default;
TextLine::TextLine(TextLine&&) noexcept = default;
TextLine& TextLine::operator=(TextLine&&) noexcept = default;

bool TextLine::isValid() const
{
    return impl_ && impl_->line;
}

Rect TextLine::typographicBounds() const
{
    if (!isValid())
        return {};
    PangoRectangle logical;
    pango_layout_line_get_extents(impl_->line, nullptr, &logical);
    return textlayout::yUpRect(logical);
}

Rect TextLine::glyphPathBounds() const
{
    if (!isValid())
        return {};
    PangoRectangle ink;
    pango_layout_line_get_extents(impl_->line, &ink, nullptr);
    return textlayout::yUpRect(ink);
}

void TextLine::draw(GraphicsContext& context, Point origin) const
{
    if (!isValid())
        return;
    GraphicsStateGuard guard(context);
    cairo_t* cr = GraphicsInternals::native(context);
    context.translate(origin.x, origin.y);
    if (context.isFlipped())
        context.scale(1, -1);
    context.setFillColor(color_);
    context.applyFillSource();
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout_line(cr, impl_->line);
}

} // namespace tanu::platform
