#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <vector>

namespace tanu::platform {

class ImageSurface;

enum class BlendMode { normal, multiply, screen, darken, lighten, destinationOut, copy, clear, sourceAtop };
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };
enum class FillRule { winding, evenOdd };

// A 2D drawing context over a raster or vector surface.
//
// The context starts in the surface's own space: origin at the top left, y
// downwards, one unit per pixel (or point, on a PDF page). Callers working in
// a y-up page space call flipVertically(pageHeight) once; images drawn with
// drawImage() then come out upright in either orientation.
//
// Colours are set separately for fill and stroke, as on most 2D APIs. The
// global alpha multiplies every fill, stroke and image drawn after it. All of
// these, with the transform, clip, line settings and blend mode, are saved and
// restored by saveState()/restoreState().
class GraphicsContext {
  public:
    explicit GraphicsContext(ImageSurface& surface);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // State.
    void saveState();
    void restoreState();

    // Transform.
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    AffineTransform currentTransform() const;
    void setTransform(const AffineTransform& transform);
    // Maps a y-up space of the given height onto the current y-down space.
    void flipVertically(double height);
    // True when the current transform maps user-space y upwards on the surface.
    bool isFlipped() const;

    // Path construction (the current path is consumed by fill, stroke and clip).
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void quadCurveTo(Point control, Point end);
    void curveTo(Point control1, Point control2, Point end);
    // Circular arc around `center` from `startAngle` to `endAngle` (radians), in
    // the direction of increasing angle unless `clockwise` (in user space).
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise = false);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double cornerWidth, double cornerHeight);
    void addEllipse(const Rect& rect);
    void addLines(const std::vector<Point>& points);
    void closePath();
    bool hasCurrentPoint() const;

    // Paint.
    void setFillColor(Rgba color);
    void setStrokeColor(Rgba color);
    void setAlpha(double alpha);
    double alpha() const;
    void setBlendMode(BlendMode mode);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    void setLineDash(const std::vector<double>& lengths, double phase = 0);

    void fillPath(FillRule rule = FillRule::winding);
    void strokePath();
    // Fills and then strokes the same path.
    void fillAndStrokePath(FillRule rule = FillRule::winding);
    void clip(FillRule rule = FillRule::winding);

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void clipToRect(const Rect& rect);
    // Fills the whole clip region with the fill colour.
    void fillAll();

    // Draws a raster into `rect` of user space, scaled to fit the rectangle
    // exactly, the image's top row at the rectangle's visual top. On a vector
    // surface an image that carries its encoded JPEG bytes is written as
    // those bytes, even when the caller lets go of the image before the page
    // ends (the context keeps it until then).
    void drawImage(const ImageSurface& image, const Rect& rect);

    // Transparency layer: what is drawn until endTransparencyLayer() is
    // composited as one image with the context's alpha and blend mode, so
    // destination-out erases only pixels drawn inside the layer.
    void beginTransparencyLayer();
    void endTransparencyLayer();

    // Finishes pending drawing on the surface.
    void flush();

    // Makes the fill colour, times the global alpha, the source of the native
    // handle, for layers of the platform that draw through it (text).
    void applyFillSource();

  private:
    friend struct GraphicsInternals;
    class Members; // the library's context (private/GraphicsInternals.h)
    explicit GraphicsContext(std::unique_ptr<Members> members);

    struct PaintState {
        Rgba fill{0, 0, 0, 1};
        Rgba stroke{0, 0, 0, 1};
        double alpha = 1;
    };
    void applySource(const Rgba& color);

    std::unique_ptr<Members> m_;
    PaintState state_;
    std::vector<PaintState> saved_;
    std::vector<PaintState> layers_;
};

// Saves the context's state on construction and restores it on destruction.
class GraphicsStateGuard {
  public:
    explicit GraphicsStateGuard(GraphicsContext& context) : context_(context) { context_.saveState(); }
    ~GraphicsStateGuard() { context_.restoreState(); }
    GraphicsStateGuard(const GraphicsStateGuard&) = delete;
    GraphicsStateGuard& operator=(const GraphicsStateGuard&) = delete;

  private:
    GraphicsContext& context_;
};

} // namespace tanu::platform
