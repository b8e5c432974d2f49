/*
 * Draws paths, images and transparency layers through a cairo context. Transform, clip, path, line
 * settings and blend operator live in cairo, while colours and alpha live in state_ and become a
 * cairo source only when something is painted. saveState and restoreState therefore keep two
 * stacks in step, and layers keep a third one, layers_. The usual course is to build a path, then
 * fill, stroke or clip it, which uses it up.
 */
#include "platform/graphics/GraphicsContext.h"

#include "GraphicsInternals.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/graphics/ImageSurface.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace tanu::platform {

namespace {
cairo_operator_t toCairo(BlendMode mode)
{
    switch (mode) {
    case BlendMode::normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::darken:
        return CAIRO_OPERATOR_DARKEN;
    case BlendMode::lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::destinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::copy:
        return CAIRO_OPERATOR_SOURCE;
    case BlendMode::clear:
        return CAIRO_OPERATOR_CLEAR;
    case BlendMode::sourceAtop:
        return CAIRO_OPERATOR_ATOP;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_fill_rule_t toCairo(FillRule rule)
{
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

double clamp01(double v)
{
    // NaN and both infinities become 0, so an infinite alpha is transparent rather than opaque.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}
} // namespace

GraphicsContext::Members::Members(cairo_surface_t* surface) : cr(cairo_create(surface))
{
    // cairo_create reports failure through the status of the object it returns, not through null.
    // That object must be destroyed here, since the destructor does not run for a constructor that
    // throws.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        throw GraphicsError("could not create a drawing context");
    }
}

GraphicsContext::Members::~Members()
{
    cairo_destroy(cr);
    // Gives back the references that drawImage took.
    for (cairo_surface_t* image : retainedImages)
        cairo_surface_destroy(image);
}

GraphicsContext::GraphicsContext(ImageSurface& surface)
    : GraphicsContext(std::make_unique<Members>(GraphicsInternals::native(surface)))
{
}

GraphicsContext::GraphicsContext(std::unique_ptr<Members> members) : m_(std::move(members)) {}

GraphicsContext::~GraphicsContext()
{
    // Layers still open are painted onto what lies below them, so their drawing is not lost.
    while (!layers_.empty())
        endTransparencyLayer();
}

void GraphicsContext::saveState()
{
    cairo_save(m_->cr);
    saved_.push_back(state_);
}

void GraphicsContext::restoreState()
{
    // An unmatched call is ignored; passed on to cairo, it would put the context into a lasting
    // error state that stops all further drawing.
    if (saved_.empty())
        return;
    cairo_restore(m_->cr);
    state_ = saved_.back();
    saved_.pop_back();
}

void GraphicsContext::translate(double dx, double dy)
{
    cairo_translate(m_->cr, dx, dy);
}
void GraphicsContext::scale(double sx, double sy)
{
    cairo_scale(m_->cr, sx, sy);
}
void GraphicsContext::rotate(double radians)
{
    cairo_rotate(m_->cr, radians);
}

void GraphicsContext::concat(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // The new transform applies to coordinates first and the existing one after it, whereas
    // setTransform replaces the existing one altogether.
    cairo_transform(m_->cr, &m);
}

AffineTransform GraphicsContext::currentTransform() const
{
    cairo_matrix_t m;
    cairo_get_matrix(m_->cr, &m);
    // Cairo's xx, yx, xy, yy order matches a, b, c, d, so the result can be handed back to
    // setTransform unchanged.
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setTransform(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(m_->cr, &m);
}

void GraphicsContext::flipVertically(double height)
{
    // The shift must come before the mirroring: with height 800, y = 0 lands at 800 and y = 800 at
    // 0. In the other order the page would lie outside the raster.
    cairo_translate(m_->cr, 0, height);
    cairo_scale(m_->cr, 1, -1);
}

bool GraphicsContext::isFlipped() const
{
    // After flipVertically on a plain context the determinant is -1. Mirroring both axes gives +1
    // and counts as not flipped, like a half turn.
    cairo_matrix_t m;
    cairo_get_matrix(m_->cr, &m);
    // Determinant sign of the linear part: negative means one axis is mirrored.
    return m.xx * m.yy - m.xy * m.yx < 0;
}

void GraphicsContext::beginPath()
{
    cairo_new_path(m_->cr);
}
void GraphicsContext::moveTo(Point p)
{
    cairo_move_to(m_->cr, p.x, p.y);
}
void GraphicsContext::lineTo(Point p)
{
    cairo_line_to(m_->cr, p.x, p.y);
}

void GraphicsContext::quadCurveTo(Point control, Point end)
{
    // Without a current point, the end point stands in for the start.
    double x0 = end.x, y0 = end.y;
    if (cairo_has_current_point(m_->cr))
        cairo_get_current_point(m_->cr, &x0, &y0);
    // Degree elevation of the quadratic Bézier to a cubic.
    Point c1{x0 + 2.0 / 3.0 * (control.x - x0), y0 + 2.0 / 3.0 * (control.y - y0)};
    // From (0,0) with control (3,3) and end (6,0), the cubic's control points are (2,2) and (4,2).
    Point c2{end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)};
    cairo_curve_to(m_->cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void GraphicsContext::curveTo(Point c1, Point c2, Point end)
{
    cairo_curve_to(m_->cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void GraphicsContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    // Angles grow from the x axis towards the y axis, so falling angles look clockwise only in a
    // y-up space. An existing current point is joined to the start of the arc by a line.
    if (clockwise)
        cairo_arc_negative(m_->cr, center.x, center.y, radius, startAngle, endAngle);
    else
        cairo_arc(m_->cr, center.x, center.y, radius, startAngle, endAngle);
}

void GraphicsContext::addRect(const Rect& rect)
{
    cairo_rectangle(m_->cr, rect.x, rect.y, rect.width, rect.height);
}

void GraphicsContext::addRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight)
{
    Rect r = rect.standardized();
    // Radii are held to half a side: corners of 15 by 15 on a 100 by 20 rectangle become 15 by 10.
    // The sides must be non-negative here, as std::clamp needs an upper bound that is not below
    // the lower one.
    double rx = std::clamp(cornerWidth, 0.0, r.width / 2), ry = std::clamp(cornerHeight, 0.0, r.height / 2);
    if (rx <= 0 || ry <= 0) {
        addRect(r);
        return;
    }
    // Quarter ellipses through the unit-circle arc under a scale; kappa makes
    // the cubic approximation of each quarter.
    const double k = 0.5522847498307936;
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    cairo_new_sub_path(m_->cr);
    cairo_move_to(m_->cr, x0 + rx, y0);
    cairo_line_to(m_->cr, x1 - rx, y0);
    cairo_curve_to(m_->cr, x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
    cairo_line_to(m_->cr, x1, y1 - ry);
    cairo_curve_to(m_->cr, x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
    cairo_line_to(m_->cr, x0 + rx, y1);
    cairo_curve_to(m_->cr, x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
    cairo_line_to(m_->cr, x0, y0 + ry);
    cairo_curve_to(m_->cr, x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
    cairo_close_path(m_->cr);
}

void GraphicsContext::addEllipse(const Rect& rect)
{
    Rect r = rect.standardized();
    if (r.width <= 0 || r.height <= 0)
        return;
    // Four cubic quarters, starting at the right-hand point; k places each control point along the
    // tangent as a fraction of the radius.
    const double k = 0.5522847498307936;
    double cx = r.midX(), cy = r.midY(), rx = r.width / 2, ry = r.height / 2;
    cairo_new_sub_path(m_->cr);
    cairo_move_to(m_->cr, cx + rx, cy);
    cairo_curve_to(m_->cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(m_->cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(m_->cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(m_->cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(m_->cr);
}

void GraphicsContext::addLines(const std::vector<Point>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(m_->cr, points[i].x, points[i].y);
        else
            cairo_line_to(m_->cr, points[i].x, points[i].y);
    }
}

void GraphicsContext::closePath()
{
    cairo_close_path(m_->cr);
}
bool GraphicsContext::hasCurrentPoint() const
{
    return cairo_has_current_point(m_->cr);
}

void GraphicsContext::setFillColor(Rgba color)
{
    // Only remembered here, so an alpha set later still applies to this colour.
    state_.fill = color;
}
void GraphicsContext::setStrokeColor(Rgba color)
{
    state_.stroke = color;
}
void GraphicsContext::setAlpha(double alpha)
{
    state_.alpha = clamp01(alpha);
}
double GraphicsContext::alpha() const
{
    return state_.alpha;
}
void GraphicsContext::setBlendMode(BlendMode mode)
{
    // The operator is part of cairo's own state, so cairo_save and cairo_restore cover it without
    // an entry in state_.
    cairo_set_operator(m_->cr, toCairo(mode));
}
void GraphicsContext::setLineWidth(double width)
{
    // Negative and NaN widths both become 0.
    cairo_set_line_width(m_->cr, std::max(0.0, width));
}

void GraphicsContext::setLineCap(LineCap cap)
{
    cairo_set_line_cap(m_->cr, cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                               : cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join)
{
    cairo_set_line_join(m_->cr, join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                : join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                          : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setMiterLimit(double limit)
{
    cairo_set_miter_limit(m_->cr, limit);
}

void GraphicsContext::setLineDash(const std::vector<double>& lengths, double phase)
{
    // An empty list passes a count of 0, which turns dashing off.
    cairo_set_dash(m_->cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void GraphicsContext::applySource(const Rgba& color)
{
    // The two alphas multiply: a colour at 0.5 under a context alpha of 0.5 is painted at 0.25.
    cairo_set_source_rgba(m_->cr, clamp01(color.r), clamp01(color.g), clamp01(color.b),
                          clamp01(color.a) * state_.alpha);
}

void GraphicsContext::applyFillSource()
{
    applySource(state_.fill);
}

void GraphicsContext::fillPath(FillRule rule)
{
    applySource(state_.fill);
    cairo_set_fill_rule(m_->cr, toCairo(rule));
    cairo_fill(m_->cr);
}

void GraphicsContext::strokePath()
{
    applySource(state_.stroke);
    cairo_stroke(m_->cr);
}

void GraphicsContext::fillAndStrokePath(FillRule rule)
{
    applySource(state_.fill);
    cairo_set_fill_rule(m_->cr, toCairo(rule));
    // The path has to survive the fill for the stroke that follows, which then covers the inner
    // half of the line's width.
    cairo_fill_preserve(m_->cr);
    strokePath();
}

void GraphicsContext::clip(FillRule rule)
{
    cairo_set_fill_rule(m_->cr, toCairo(rule));
    // The new clip is intersected with the present one, so it can only shrink; restoreState brings
    // back a wider one.
    cairo_clip(m_->cr);
}

void GraphicsContext::fillRect(const Rect& rect)
{
    // Drops any path under construction, which would otherwise be filled along with the rectangle.
    beginPath();
    addRect(rect);
    fillPath();
}

void GraphicsContext::strokeRect(const Rect& rect)
{
    beginPath();
    addRect(rect);
    strokePath();
}

void GraphicsContext::fillEllipse(const Rect& rect)
{
    beginPath();
    addEllipse(rect);
    fillPath();
}

void GraphicsContext::strokeEllipse(const Rect& rect)
{
    beginPath();
    addEllipse(rect);
    strokePath();
}

void GraphicsContext::clipToRect(const Rect& rect)
{
    beginPath();
    addRect(rect);
    clip();
}

void GraphicsContext::fillAll()
{
    applySource(state_.fill);
    // Covers everything inside the current clip, whatever the path.
    cairo_paint(m_->cr);
}

void GraphicsContext::drawImage(const ImageSurface& surface, const Rect& rect)
{
    cairo_surface_t* image = GraphicsInternals::native(surface);
    const int pixelWidth = surface.width(), pixelHeight = surface.height();
    Rect r = rect.standardized();
    // Empty sizes leave here, before the divisions by the pixel size and before a zero scale could
    // make the matrix impossible to invert.
    if (!image || pixelWidth < 1 || pixelHeight < 1 || r.width <= 0 || r.height <= 0)
        return;
    cairo_save(m_->cr);
    if (isFlipped()) {
        // y-up user space: the image's top row goes to the rectangle's top (maxY).
        cairo_translate(m_->cr, r.x, r.y + r.height);
        // A 100-pixel-high image drawn at y = 10 with height 50 gets a scale of -0.5: its top row
        // lies at 60 and its bottom edge at 10.
        cairo_scale(m_->cr, r.width / pixelWidth, -r.height / pixelHeight);
    } else {
        cairo_translate(m_->cr, r.x, r.y);
        cairo_scale(m_->cr, r.width / pixelWidth, r.height / pixelHeight);
    }
    // The clip is needed because the repeated edge pixels would otherwise spread over the whole
    // drawing area.
    cairo_rectangle(m_->cr, 0, 0, pixelWidth, pixelHeight);
    cairo_clip(m_->cr);
    // Must follow the scaling, since cairo ties a source to the transform in force when it is set.
    // The filter and extend calls below change this source, so they come after it.
    cairo_set_source_surface(m_->cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_->cr), CAIRO_FILTER_GOOD);
    // Edge pixels repeat outward so a scaled image keeps crisp, opaque borders.
    cairo_pattern_set_extend(cairo_get_source(m_->cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(m_->cr, state_.alpha);
    cairo_restore(m_->cr);
    // On targets other than image surfaces, an image carrying JPEG data is kept alive until the
    // context is destroyed. The search keeps an image drawn repeatedly from being referenced more
    // than once.
    if (cairo_surface_get_type(cairo_get_target(m_->cr)) != CAIRO_SURFACE_TYPE_IMAGE) {
        const unsigned char* data = nullptr;
        unsigned long length = 0;
        cairo_surface_get_mime_data(image, CAIRO_MIME_TYPE_JPEG, &data, &length);
        if (data && std::find(m_->retainedImages.begin(), m_->retainedImages.end(), image) == m_->retainedImages.end())
            m_->retainedImages.push_back(cairo_surface_reference(image));
    }
}

void GraphicsContext::beginTransparencyLayer()
{
    layers_.push_back(state_);
    // push_group saves the cairo state; pop_group restores it.
    cairo_push_group(m_->cr);
    // Inside the layer, drawing starts fully opaque in normal blending; the
    // layer as a whole gets the alpha and blend mode in force outside it.
    cairo_set_operator(m_->cr, CAIRO_OPERATOR_OVER);
    state_.alpha = 1;
}

void GraphicsContext::endTransparencyLayer()
{
    if (layers_.empty())
        return;
    // Every saveState made inside the layer needs its restoreState before this point, because
    // cairo cannot pop a group across an open save.
    PaintState outer = layers_.back();
    layers_.pop_back();
    cairo_pop_group_to_source(m_->cr);
    // Popping has brought back the outer blend mode, so the layer is combined as one image:
    // overlapping shapes inside it do not show through each other at an outer alpha of 0.5.
    cairo_paint_with_alpha(m_->cr, outer.alpha);
    // Replaces the group as the source, so the context no longer holds on to its pixels.
    cairo_set_source_rgb(m_->cr, 0, 0, 0);
    // Colours and alpha set inside the layer end with it.
    state_ = outer;
}

void GraphicsContext::flush()
{
    // Completes pending drawing on the target, which is needed before its pixels are read
    // directly.
    cairo_surface_flush(cairo_get_target(m_->cr));
}

} // namespace tanu::platform
