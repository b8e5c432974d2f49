#pragma once

#include "kit/Design/TanuEmblemTone.h"
#include "kit/Design/TanuFlatPaint.h"
#include "kit/Design/TanuPath.h"

namespace tanu::platform {
class GraphicsContext;
}

namespace tanu::kit {

// The drawing operations of the emblem artwork on one context with one tone.
// Each operation saves and restores the context's state around itself.
class TanuFlatCanvas {
  public:
    TanuFlatCanvas(platform::GraphicsContext& context, const TanuEmblemTone& tone) : context_(context), tone_(tone) {}

    const TanuEmblemTone& tone() const { return tone_; }
    platform::GraphicsContext& context() const { return context_; }

    // Fills with the non-zero winding rule.
    void fill(const TanuPath& path, const TanuFlatPaint& paint) const;
    // Strokes with round caps and joins.
    void stroke(const TanuPath& path, const TanuFlatPaint& paint, double lineWidth) const;
    // Knocks a slightly larger copy of the next shape out of what lies beneath,
    // so a thin transparent outline separates the layers; white glass only.
    void gap(const TanuPath& path) const;
    // Strokes a gap around the next stroked shape; white glass only.
    void strokeGap(const TanuPath& path, double lineWidth) const;

  private:
    platform::GraphicsContext& context_;
    const TanuEmblemTone& tone_;
};

} // namespace tanu::kit
