#pragma once

#include "kit/Design/TanuRegionalGlowLobe.h"
#include "platform/graphics/Geometry.h"

#include <vector>

namespace tanu::kit::ui {

// The slow drift, stretch and breath of one glow lobe, as key-frame
// animations that loop for ever: a paced path around the lobe's laid-out
// position, two scale value lists and, for lobes that scale with intensity,
// an opacity breath. Each value list is spaced evenly over its duration with
// one ease-in-ease-out curve over the whole run. Pure; y grows downwards.
class TanuOceanAnimation {
  public:
    struct Sample {
        platform::Point position;
        double scaleX = 1;
        double scaleY = 1;
        double opacity = 1;
    };

    TanuOceanAnimation(const TanuRegionalGlowLobe& lobe, int index, platform::Point origin, double canvasWidth,
                       double canvasHeight);

    double duration() const { return duration_; }
    double scaleDuration() const { return 0.82 * duration_; }
    double breathDuration() const { return 0.7 * duration_; }
    bool breathes() const { return breathes_; }
    const std::vector<platform::Point>& path() const { return path_; }
    const std::vector<double>& scaleXValues() const { return scaleX_; }
    const std::vector<double>& scaleYValues() const { return scaleY_; }
    const std::vector<double>& breathValues() const { return breath_; }

    // The lobe `seconds` after the animations were attached.
    Sample sample(double seconds) const;

    // The platform's ease-in-ease-out curve (cubic Bézier 0.42, 0, 0.58, 1).
    static double easeInEaseOut(double progress);
    // A value list spaced evenly over `duration`, looping, eased over each run.
    static double keyFrameValue(const std::vector<double>& values, double duration, double seconds);

  private:
    platform::Point pointAlongPath(double fraction) const;

    double duration_;
    bool breathes_;
    std::vector<platform::Point> path_; // closed: the last point returns to the first
    std::vector<double> cumulative_;
    std::vector<double> scaleX_, scaleY_, breath_;
};

} // namespace tanu::kit::ui
