/*
 * Records segments and whole shapes as a list of elements, then replays them in order into a
 * graphics context. The builder methods return the path itself so that calls can be chained, and
 * the static factories start from an empty path. An element's numbers have no labels: their
 * meaning depends on its kind, so the order in which a builder stores them must match the order in
 * which addTo reads them.
 */
#include "kit/Design/TanuPath.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace tanu::kit {

// An element has room for six values, the number curveTo passes; a kind that needs more must first
// enlarge Element::v. Slots that are not filled stay zero.
TanuPath& TanuPath::add(Kind kind, std::initializer_list<double> values)
{
    Element element{kind, {}};
    std::copy(values.begin(), values.end(), element.v);
    elements_.push_back(element);
    return *this;
}

TanuPath& TanuPath::moveTo(double x, double y)
{
    return add(Kind::move, {x, y});
}
TanuPath& TanuPath::lineTo(double x, double y)
{
    return add(Kind::line, {x, y});
}
TanuPath& TanuPath::quadTo(double cx, double cy, double x, double y)
{
    return add(Kind::quad, {cx, cy, x, y});
}
TanuPath& TanuPath::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    return add(Kind::curve, {c1x, c1y, c2x, c2y, x, y});
}
TanuPath& TanuPath::arc(double cx, double cy, double radius, double start, double end)
{
    return add(Kind::arc, {cx, cy, radius, start, end});
}
TanuPath& TanuPath::close()
{
    return add(Kind::close, {});
}

TanuPath TanuPath::roundedRect(double x, double y, double width, double height, double radius)
{
    // A 24 by 4.6 rectangle allows a radius of at most 2.3. Neither side may be negative, since
    // std::clamp needs an upper bound that is not below 0.
    radius = std::clamp(radius, 0.0, std::min(width, height) / 2);
    return TanuPath().add(Kind::roundedRect, {x, y, width, height, radius});
}

TanuPath TanuPath::rect(double x, double y, double width, double height)
{
    return TanuPath().add(Kind::rect, {x, y, width, height});
}

TanuPath TanuPath::ellipse(double x, double y, double width, double height)
{
    return TanuPath().add(Kind::ellipse, {x, y, width, height});
}

TanuPath TanuPath::polygon(const std::vector<platform::Point>& points)
{
    TanuPath path;
    for (size_t i = 0; i < points.size(); ++i)
        i == 0 ? path.moveTo(points[i].x, points[i].y) : path.lineTo(points[i].x, points[i].y);
    // Without points the path stays empty, rather than holding a close with nothing to close.
    if (!points.empty())
        path.close();
    return path;
}

TanuPath TanuPath::bar(double cx, double cy, double width, double height)
{
    const double halfHeight = height / 2;
    // Written as a negated test so that a NaN height also ends up here.
    if (!(halfHeight > 0))
        return rect(cx - width / 2, cy, width, 0);
    // Half the shorter side: 10 wide by 4 tall and 4 wide by 10 tall both give 2.
    const double radius = height < width ? halfHeight : width / 2;
    return roundedRect(cx - width / 2, cy - halfHeight, width, height, radius);
}

// Appends to the context without beginning, filling or stroking anything, which is left to the
// caller. The path is not changed, so the same one can be filled and then stroked.
void TanuPath::addTo(platform::GraphicsContext& context) const
{
    using platform::Point;
    for (const auto& e : elements_) {
        const double* v = e.v;
        switch (e.kind) {
        case Kind::move:
            context.moveTo({v[0], v[1]});
            break;
        case Kind::line:
            context.lineTo({v[0], v[1]});
            break;
        case Kind::quad:
            context.quadCurveTo({v[0], v[1]}, {v[2], v[3]});
            break;
        case Kind::curve:
            context.curveTo({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
            break;
        case Kind::arc:
            context.addArc({v[0], v[1]}, v[2], v[3], v[4], false);
            break;
        case Kind::close:
            context.closePath();
            break;
        case Kind::roundedRect:
            context.addRoundedRect({v[0], v[1], v[2], v[3]}, v[4], v[4]);
            break;
        case Kind::rect:
            context.addRect({v[0], v[1], v[2], v[3]});
            break;
        case Kind::ellipse:
            context.addEllipse({v[0], v[1], v[2], v[3]});
            break;
        }
    }
}

} // namespace tanu::kit
