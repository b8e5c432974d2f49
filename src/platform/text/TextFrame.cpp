#include "platform/text/TextFrame.h"

#include "GraphicsInternals.h"
#include "TextLayout.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>
#include <vector>

namespace tanu::platform {

struct TextFrame::Impl {
    textlayout::GObjectRef<PangoLayout> layout;
    Rect rect;
    Rgba color;
    struct PlacedLine {
        PangoLayoutLine* line; // owned by the layout
        double x;              // line origin from the rectangle's left edge
        double baseline;       // from the rectangle's top edge, downwards
    };
    std::vector<PlacedLine> visible;
    int lineCount = 0;
};

TextFrame::TextFrame(std::string_view text, const Font& font, Rgba color, const Rect& rect)
    : impl_(std::make_unique<Impl>())
{
    impl_->rect = rect.standardized();
    impl_->color = color;
    impl_->layout = textlayout::makeLayout(text, font);
    PangoLayout* layout = impl_->layout.get();
    if (!layout)
        return;
    const Rect& r = impl_->rect;
    if (!(r.width > 0) || !(r.height > 0) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return;
    if (r.width * PANGO_SCALE >= G_MAXINT)
        return;

    pango_layout_set_width(layout, static_cast<int>(r.width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); // mirrored for right-to-left paragraphs
    impl_->lineCount = pango_layout_get_line_count(layout);

    // A line is shown when its whole line box lies inside the height; the
    // first one that does not fit ends the frame.
    const double limit = r.height * PANGO_SCALE + 0.5;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        if (static_cast<double>(logical.y) + logical.height > limit)
            break;
        impl_->visible.push_back({pango_layout_iter_get_line_readonly(iter), textlayout::points(logical.x),
                                  textlayout::points(pango_layout_iter_get_baseline(iter))});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

TextFrame::~TextFrame() = default;
TextFrame::TextFrame(TextFrame&&) noexcept = default;
TextFrame& TextFrame::operator=(TextFrame&&) noexcept = default;

bool TextFrame::isValid() const
{
    return impl_ && impl_->layout;
}
int TextFrame::visibleLineCount() const
{
    return impl_ ? static_cast<int>(impl_->visible.size()) : 0;
}
int TextFrame::lineCount() const
{
    return impl_ ? impl_->lineCount : 0;
}

void TextFrame::draw(GraphicsContext& context) const
{
    if (!isValid() || impl_->visible.empty())
        return;
    GraphicsStateGuard guard(context);
    cairo_t* cr = GraphicsInternals::native(context);
    const Rect& r = impl_->rect;
    // Lay the lines out downwards from the top-left corner.
    if (context.isFlipped()) {
        context.translate(r.x, r.y + r.height);
        context.scale(1, -1);
    } else {
        context.translate(r.x, r.y);
    }
    context.setFillColor(impl_->color);
    context.applyFillSource();
    for (const auto& placed : impl_->visible) {
        cairo_move_to(cr, placed.x, placed.baseline);
        pango_cairo_show_layout_line(cr, placed.line);
    }
}

} // namespace tanu::platform
