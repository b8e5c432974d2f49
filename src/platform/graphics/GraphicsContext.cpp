#include "platform/graphics/GraphicsContext.h"

#include "PlatformInternals.h"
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
    case BlendMode::normal: return CAIRO_OPERATOR_OVER;
    case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::darken: return CAIRO_OPERATOR_DARKEN;
    case BlendMode::lighten: return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::destinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::copy: return CAIRO_OPERATOR_SOURCE;
    case BlendMode::clear: return CAIRO_OPERATOR_CLEAR;
    case BlendMode::sourceAtop: return CAIRO_OPERATOR_ATOP;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_fill_rule_t toCairo(FillRule rule)
{
    return rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
} // namespace

GraphicsContext::GraphicsContext(ImageSurface& surface) : GraphicsContext(PlatformInternals::native(surface)) {}

GraphicsContext::GraphicsContext(_cairo_surface* surface)
{
    cr_ = cairo_create(surface);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr_);
        throw GraphicsError("could not create a drawing context");
    }
}

GraphicsContext::~GraphicsContext()
{
    while (!layers_.empty()) endTransparencyLayer();
    cairo_destroy(cr_);
    for (cairo_surface_t* image : retainedImages_) cairo_surface_destroy(image);
}

void GraphicsContext::saveState()
{
    cairo_save(cr_);
    saved_.push_back(state_);
}

void GraphicsContext::restoreState()
{
    if (saved_.empty()) return;
    cairo_restore(cr_);
    state_ = saved_.back();
    saved_.pop_back();
}

void GraphicsContext::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void GraphicsContext::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
void GraphicsContext::rotate(double radians) { cairo_rotate(cr_, radians); }

void GraphicsContext::concat(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr_, &m);
}

AffineTransform GraphicsContext::currentTransform() const
{
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void GraphicsContext::setTransform(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_set_matrix(cr_, &m);
}

void GraphicsContext::flipVertically(double height)
{
    cairo_translate(cr_, 0, height);
    cairo_scale(cr_, 1, -1);
}

bool GraphicsContext::isFlipped() const
{
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Determinant sign of the linear part: negative means one axis is mirrored.
    return m.xx * m.yy - m.xy * m.yx < 0;
}

void GraphicsContext::beginPath() { cairo_new_path(cr_); }
void GraphicsContext::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void GraphicsContext::lineTo(Point p) { cairo_line_to(cr_, p.x, p.y); }

void GraphicsContext::quadCurveTo(Point control, Point end)
{
    double x0 = end.x, y0 = end.y;
    if (cairo_has_current_point(cr_)) cairo_get_current_point(cr_, &x0, &y0);
    // Degree elevation of the quadratic Bézier to a cubic.
    Point c1{x0 + 2.0 / 3.0 * (control.x - x0), y0 + 2.0 / 3.0 * (control.y - y0)};
    Point c2{end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)};
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void GraphicsContext::curveTo(Point c1, Point c2, Point end)
{
    cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void GraphicsContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise)
{
    if (clockwise) cairo_arc_negative(cr_, center.x, center.y, radius, startAngle, endAngle);
    else cairo_arc(cr_, center.x, center.y, radius, startAngle, endAngle);
}

void GraphicsContext::addRect(const Rect& rect) { cairo_rectangle(cr_, rect.x, rect.y, rect.width, rect.height); }

void GraphicsContext::addRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight)
{
    Rect r = rect.standardized();
    double rx = std::clamp(cornerWidth, 0.0, r.width / 2), ry = std::clamp(cornerHeight, 0.0, r.height / 2);
    if (rx <= 0 || ry <= 0) {
        addRect(r);
        return;
    }
    // Quarter ellipses through the unit-circle arc under a scale; kappa makes
    // the cubic approximation of each quarter.
    const double k = 0.5522847498307936;
    double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, x0 + rx, y0);
    cairo_line_to(cr_, x1 - rx, y0);
    cairo_curve_to(cr_, x1 - rx + k * rx, y0, x1, y0 + ry - k * ry, x1, y0 + ry);
    cairo_line_to(cr_, x1, y1 - ry);
    cairo_curve_to(cr_, x1, y1 - ry + k * ry, x1 - rx + k * rx, y1, x1 - rx, y1);
    cairo_line_to(cr_, x0 + rx, y1);
    cairo_curve_to(cr_, x0 + rx - k * rx, y1, x0, y1 - ry + k * ry, x0, y1 - ry);
    cairo_line_to(cr_, x0, y0 + ry);
    cairo_curve_to(cr_, x0, y0 + ry - k * ry, x0 + rx - k * rx, y0, x0 + rx, y0);
    cairo_close_path(cr_);
}

void GraphicsContext::addEllipse(const Rect& rect)
{
    Rect r = rect.standardized();
    if (r.width <= 0 || r.height <= 0) return;
    const double k = 0.5522847498307936;
    double cx = r.midX(), cy = r.midY(), rx = r.width / 2, ry = r.height / 2;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx + rx, cy);
    cairo_curve_to(cr_, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr_, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(cr_, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr_, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(cr_);
}

void GraphicsContext::addLines(const std::vector<Point>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) cairo_move_to(cr_, points[i].x, points[i].y);
        else cairo_line_to(cr_, points[i].x, points[i].y);
    }
}

void GraphicsContext::closePath() { cairo_close_path(cr_); }
bool GraphicsContext::hasCurrentPoint() const { return cairo_has_current_point(cr_); }

void GraphicsContext::setFillColor(Rgba color) { state_.fill = color; }
void GraphicsContext::setStrokeColor(Rgba color) { state_.stroke = color; }
void GraphicsContext::setAlpha(double alpha) { state_.alpha = clamp01(alpha); }
double GraphicsContext::alpha() const { return state_.alpha; }
void GraphicsContext::setBlendMode(BlendMode mode) { cairo_set_operator(cr_, toCairo(mode)); }
void GraphicsContext::setLineWidth(double width) { cairo_set_line_width(cr_, std::max(0.0, width)); }

void GraphicsContext::setLineCap(LineCap cap)
{
    cairo_set_line_cap(cr_, cap == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                            : cap == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join)
{
    cairo_set_line_join(cr_, join == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                             : join == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setMiterLimit(double limit) { cairo_set_miter_limit(cr_, limit); }

void GraphicsContext::setLineDash(const std::vector<double>& lengths, double phase)
{
    cairo_set_dash(cr_, lengths.data(), static_cast<int>(lengths.size()), phase);
}

void GraphicsContext::applySource(const Rgba& color)
{
    cairo_set_source_rgba(cr_, clamp01(color.r), clamp01(color.g), clamp01(color.b),
                          clamp01(color.a) * state_.alpha);
}

void GraphicsContext::applyFillSource() { applySource(state_.fill); }

void GraphicsContext::fillPath(FillRule rule)
{
    applySource(state_.fill);
    cairo_set_fill_rule(cr_, toCairo(rule));
    cairo_fill(cr_);
}

void GraphicsContext::strokePath()
{
    applySource(state_.stroke);
    cairo_stroke(cr_);
}

void GraphicsContext::fillAndStrokePath(FillRule rule)
{
    applySource(state_.fill);
    cairo_set_fill_rule(cr_, toCairo(rule));
    cairo_fill_preserve(cr_);
    strokePath();
}

void GraphicsContext::clip(FillRule rule)
{
    cairo_set_fill_rule(cr_, toCairo(rule));
    cairo_clip(cr_);
}

void GraphicsContext::fillRect(const Rect& rect)
{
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
    cairo_paint(cr_);
}

void GraphicsContext::drawImage(const ImageSurface& image, const Rect& rect)
{
    drawImage(PlatformInternals::native(image), image.width(), image.height(), rect);
}

void GraphicsContext::drawImage(_cairo_surface* image, int pixelWidth, int pixelHeight, const Rect& rect)
{
    Rect r = rect.standardized();
    if (!image || pixelWidth < 1 || pixelHeight < 1 || r.width <= 0 || r.height <= 0) return;
    cairo_save(cr_);
    if (isFlipped()) {
        // y-up user space: the image's top row goes to the rectangle's top (maxY).
        cairo_translate(cr_, r.x, r.y + r.height);
        cairo_scale(cr_, r.width / pixelWidth, -r.height / pixelHeight);
    } else {
        cairo_translate(cr_, r.x, r.y);
        cairo_scale(cr_, r.width / pixelWidth, r.height / pixelHeight);
    }
    cairo_rectangle(cr_, 0, 0, pixelWidth, pixelHeight);
    cairo_clip(cr_);
    cairo_set_source_surface(cr_, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
    // Edge pixels repeat outward so a scaled image keeps crisp, opaque borders.
    cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, state_.alpha);
    cairo_restore(cr_);
    if (cairo_surface_get_type(cairo_get_target(cr_)) != CAIRO_SURFACE_TYPE_IMAGE) {
        const unsigned char* data = nullptr;
        unsigned long length = 0;
        cairo_surface_get_mime_data(image, CAIRO_MIME_TYPE_JPEG, &data, &length);
        if (data && std::find(retainedImages_.begin(), retainedImages_.end(), image) == retainedImages_.end())
            retainedImages_.push_back(cairo_surface_reference(image));
    }
}

void GraphicsContext::beginTransparencyLayer()
{
    layers_.push_back(state_);
    // push_group saves the cairo state; pop_group restores it.
    cairo_push_group(cr_);
    // Inside the layer, drawing starts fully opaque in normal blending; the
    // layer as a whole gets the alpha and blend mode in force outside it.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    state_.alpha = 1;
}

void GraphicsContext::endTransparencyLayer()
{
    if (layers_.empty()) return;
    PaintState outer = layers_.back();
    layers_.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, outer.alpha);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    state_ = outer;
}

void GraphicsContext::flush() { cairo_surface_flush(cairo_get_target(cr_)); }

} // namespace tanu::platform
