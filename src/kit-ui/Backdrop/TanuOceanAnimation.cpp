/*
 * Turns a glow lobe and its index into looping motion that can be read at any time. The
 * constructor does the set-up: it samples a closed curve around the origin, sums its length point
 * by point and fills the scale and breath lists. sample() then changes nothing and maps a time to
 * a position, two scales and an opacity. Position advances evenly by length, while the other
 * values pass through the easing curve on shorter periods, so the parts drift out of step with
 * each other.
 */
#include "kit-ui/Backdrop/TanuOceanAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tanu::kit::ui {

TanuOceanAnimation::TanuOceanAnimation(const TanuRegionalGlowLobe& lobe, int index, platform::Point origin,
                                       double canvasWidth, double canvasHeight)
    : duration_(9 + 2.5 * index), breathes_(lobe.scalesWithIntensity)
{
    const double phase = 1.65 * index;
    double ax = 0.035, ay = 0.03;
    // Lobes near the left or right edge swing mostly up and down (0.28 of the height, 0.085 of the
    // width); the others swing mostly sideways.
    if (lobe.scalesWithIntensity) {
        const bool atEdge = lobe.center.x >= 0.82 || lobe.center.x <= 0.18;
        ax = atEdge ? 0.085 : 0.24;
        ay = atEdge ? 0.28 : 0.11;
    }
    // Theta enters only in whole multiples, so the curve meets itself after one turn. The weights
    // in each sum add up to 1, which keeps the offset within ax or ay of the canvas.
    for (int k = 0; k <= 56; ++k) {
        const double theta = 2 * std::numbers::pi * k / 56;
        path_.push_back(
            {origin.x + canvasWidth * ax * (0.76 * std::sin(phase + theta) + 0.24 * std::cos(2 * theta - 0.7 * phase)),
             origin.y + canvasHeight * ay *
                            (0.78 * std::cos(1.1 * phase + theta) + 0.22 * std::sin(0.6 * phase + 2 * theta))});
    }
    path_.push_back(path_.front()); // the path is closed
    cumulative_.push_back(0);
    for (size_t i = 1; i < path_.size(); ++i)
        cumulative_.push_back(cumulative_.back() +
                              std::hypot(path_[i].x - path_[i - 1].x, path_[i].y - path_[i - 1].y));

    const double g = lobe.scalesWithIntensity ? 0.18 : 0.04;
    // One axis stretches while the other shrinks: g = 0.18 takes x through 1.18 and 0.8524 while y
    // passes 0.8704 and 1.1512.
    scaleX_ = {1, 1 + g, 1, 1 - 0.82 * g, 1};
    scaleY_ = {1, 1 - 0.72 * g, 1, 1 + 0.84 * g, 1};
    if (breathes_) {
        const double u = lobe.role == TanuGlowColorRole::ambientLift ? double(0.34f) : double(0.22f);
        breath_ = {1, 1 - 0.45 * u, 1 - u, 1 - 0.45 * u, 1};
    }
}

double TanuOceanAnimation::easeInEaseOut(double progress)
{
    const double x = std::clamp(progress, 0.0, 1.0);
    // Bézier with P1 = (0.42, 0), P2 = (0.58, 1): solve x(s) = x, return y(s).
    const auto bx = [](double s) { return 3 * (1 - s) * (1 - s) * s * 0.42 + 3 * (1 - s) * s * s * 0.58 + s * s * s; };
    const auto by = [](double s) { return 3 * (1 - s) * s * s + s * s * s; };
    // x(s) rises steadily over 0 to 1, so bisection always closes in on the one solution.
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        (bx(s) < x ? lo : hi) = s;
    }
    return by(s);
}

double TanuOceanAnimation::keyFrameValue(const std::vector<double>& values, double duration, double seconds)
{
    if (values.empty())
        return 1;
    if (values.size() == 1 || duration <= 0)
        return values.front();
    // With five values, a quarter of the run eases to about 0.129, times 4 is 0.516: just over
    // halfway through the first segment, not at the second value.
    const double run = std::fmod(std::max(seconds, 0.0), duration) / duration;
    const double eased = easeInEaseOut(run) * double(values.size() - 1);
    // The cap keeps segment + 1 inside the list should the eased value reach the last index.
    const size_t segment = std::min(size_t(eased), values.size() - 2);
    const double t = eased - double(segment);
    return values[segment] + (values[segment + 1] - values[segment]) * t;
}

platform::Point TanuOceanAnimation::pointAlongPath(double fraction) const
{
    const double total = cumulative_.back();
    // A canvas without area puts all points in one place, leaving no length to divide.
    if (total <= 0)
        return path_.front();
    const double target = fraction * total;
    // The first entry beyond the target ends the segment sought; the clamp keeps i - 1 valid and
    // sends a target at the very end to the last segment.
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    const size_t i = std::clamp<size_t>(size_t(it - cumulative_.begin()), 1, path_.size() - 1);
    const double length = cumulative_[i] - cumulative_[i - 1];
    const double t = length > 0 ? (target - cumulative_[i - 1]) / length : 0;
    return {path_[i - 1].x + (path_[i].x - path_[i - 1].x) * t, path_[i - 1].y + (path_[i].y - path_[i - 1].y) * t};
}

TanuOceanAnimation::Sample TanuOceanAnimation::sample(double seconds) const
{
    Sample s;
    // Paced: even speed along the path, looping.
    s.position = pointAlongPath(std::fmod(std::max(seconds, 0.0), duration_) / duration_);
    s.scaleX = keyFrameValue(scaleX_, scaleDuration(), seconds);
    s.scaleY = keyFrameValue(scaleY_, scaleDuration(), seconds);
    s.opacity = breathes_ ? keyFrameValue(breath_, breathDuration(), seconds) : 1;
    return s;
}

} // namespace tanu::kit::ui
