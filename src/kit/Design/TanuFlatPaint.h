#pragma once

#include "kit/Design/TanuColor.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// How one emblem shape is painted: in a colour, or as a cut-out that erases
// that share (0–1) of what has been drawn beneath it.
class TanuFlatPaint {
  public:
    enum class Kind { color, cutout };

    static TanuFlatPaint color(TanuColor color) { return TanuFlatPaint(Kind::color, color, 0); }
    static TanuFlatPaint cutout(double opacity) { return TanuFlatPaint(Kind::cutout, {0, 0, 0, opacity}, opacity); }

    Kind kind() const { return kind_; }
    // The colour of a `color` paint (black at the opacity for a cut-out).
    TanuColor colorValue() const { return color_; }
    double cutoutOpacity() const { return opacity_; }

    // Makes this paint the context's fill and stroke colour: a colour in the
    // normal blend mode, a cut-out as black at its opacity in destination-out.
    void apply(platform::GraphicsContext& context) const;

    friend bool operator==(const TanuFlatPaint&, const TanuFlatPaint&) = default;

  private:
    TanuFlatPaint(Kind kind, TanuColor color, double opacity) : kind_(kind), color_(color), opacity_(opacity) {}

    Kind kind_;
    TanuColor color_;
    double opacity_;
};

} // namespace tanu::kit
