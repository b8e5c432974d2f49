#pragma once

#include <algorithm>
#include <cmath>

namespace tanu::platform {

// Plain geometry in points (or pixels, or design units: the caller's space).
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return width >= 0 ? x : x + width; }
    double minY() const { return height >= 0 ? y : y + height; }
    double maxX() const { return width >= 0 ? x + width : x; }
    double maxY() const { return height >= 0 ? y + height : y; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Size size() const { return {width, height}; }
    bool isEmpty() const { return !(std::fabs(width) > 0) || !(std::fabs(height) > 0); }

    // The same rectangle with non-negative width and height.
    Rect standardized() const { return {minX(), minY(), std::fabs(width), std::fabs(height)}; }

    // Inset on every side (negative grows the rectangle).
    Rect insetBy(double dx, double dy) const
    {
        Rect r = standardized();
        return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
    }

    bool contains(Point p) const
    {
        Rect r = standardized();
        return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
    }

    // The overlap of two rectangles, or an empty rectangle at the origin when they do not meet.
    Rect intersection(const Rect& other) const
    {
        Rect a = standardized(), b = other.standardized();
        double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
        if (x1 <= x0 || y1 <= y0)
            return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour components 0–1, not premultiplied.
struct Rgba {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Row-vector affine transform, x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians)
    {
        double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }

    // First this transform, then `next`.
    AffineTransform then(const AffineTransform& next) const
    {
        return {a * next.a + b * next.c,
                a * next.b + b * next.d,
                c * next.a + d * next.c,
                c * next.b + d * next.d,
                tx * next.a + ty * next.c + next.tx,
                tx * next.b + ty * next.d + next.ty};
    }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace tanu::platform
