#pragma once

#include "platform/graphics/Geometry.h"

#include <vector>

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// A vector path in design units, built once and added to a context when drawn.
class TanuPath {
  public:
    TanuPath& moveTo(double x, double y);
    TanuPath& lineTo(double x, double y);
    TanuPath& quadTo(double cx, double cy, double x, double y);
    TanuPath& curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    // Circular arc from `start` to `end` radians in the direction of increasing angle.
    TanuPath& arc(double cx, double cy, double radius, double start, double end);
    TanuPath& close();

    // A rectangle with one corner radius, never more than half the shorter side.
    static TanuPath roundedRect(double x, double y, double width, double height, double radius);
    static TanuPath rect(double x, double y, double width, double height);
    // The ellipse inscribed in the rectangle.
    static TanuPath ellipse(double x, double y, double width, double height);
    static TanuPath circle(double cx, double cy, double radius)
    {
        return ellipse(cx - radius, cy - radius, 2 * radius, 2 * radius);
    }
    static TanuPath polygon(const std::vector<platform::Point>& points);
    // A vertical bar `width` wide and `height` tall centred on (cx, cy), with
    // round ends when it is tall enough, else a capsule of half its height;
    // a bar without height is a plain rectangle.
    static TanuPath bar(double cx, double cy, double width, double height);

    void addTo(platform::GraphicsContext& context) const;

  private:
    enum class Kind { move, line, quad, curve, arc, close, roundedRect, rect, ellipse };
    struct Element {
        Kind kind;
        double v[6];
    };
    TanuPath& add(Kind kind, std::initializer_list<double> values);
    std::vector<Element> elements_;
};

} // namespace tanu::kit
