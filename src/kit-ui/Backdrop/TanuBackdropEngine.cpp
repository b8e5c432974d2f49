/*
 * Keeps the layers of an animated gradient backdrop: their colours, geometry and drift animations.
 * Work runs in three stages: rebuildAppearance makes the layers from the palette and atmosphere,
 * layoutLayers places them for the current size, and updateAnimationPlayback starts or stops
 * motion. Configuration, size and visibility changes each enter at the stage they need. New layers
 * have no geometry, so a rebuild must be followed by a layout once a usable size is known.
 */
#include "kit-ui/Backdrop/TanuBackdropEngine.h"

#include "kit/Design/TanuRetinaGradientFactory.h"

#include <cmath>

namespace tanu::kit::ui {

// The negated test sends NaN to 0 along with negative values.
double TanuBackdropEngine::clampedIntensity(double intensity)
{
    if (!(intensity > 0))
        return 0;
    return std::min(intensity, 1.35);
}

// Intensity is clamped before the rebuild, because the layer colours are computed from it. The
// clock is first called when motion starts, so it must hold a callable function by then.
TanuBackdropEngine::TanuBackdropEngine(Configuration config, std::optional<std::string> bundleIdentifier,
                                       std::function<double()> clock)
    : config_(config), bundleIdentifier_(std::move(bundleIdentifier)), clock_(std::move(clock))
{
    config_.intensity = clampedIntensity(config_.intensity);
    rebuildAppearance();
}

TanuBackgroundAtmosphere TanuBackdropEngine::resolvedAtmosphere() const
{
    return resolved(config_.atmosphere, config_.palette,
                    bundleIdentifier_ ? std::optional<std::string_view>(*bundleIdentifier_) : std::nullopt);
}

// One blocking condition is enough to stop motion. Callers ask again after each change instead of
// keeping the answer.
bool TanuBackdropEngine::shouldRunMotion() const
{
    return config_.motion == TanuBackgroundMotion::oceanDrift && !config_.reduceMotion && !visibility_.screenAsleep &&
           !visibility_.applicationHidden && !visibility_.lowPowerMode && !visibility_.softwareRenderer &&
           visibility_.inWindow && visibility_.windowVisible && !visibility_.windowMinimized &&
           !visibility_.windowOccluded;
}

bool TanuBackdropEngine::isAnimating() const
{
    for (const auto& layer : layers_)
        if (layer.animation)
            return true;
    return false;
}

void TanuBackdropEngine::rebuildAppearance()
{
    ++rebuilds_;
    const auto atmosphere = resolvedAtmosphere();
    const auto palette = atmospherePalette(config_.palette);
    baseCanvas_ = TanuAtmosphereComposer::baseCanvas(atmosphere);
    baseStops_ = TanuAtmosphereComposer::baseGradientStops(baseCanvas_, palette);
    layers_.clear();
    for (const auto& lobe : TanuAtmosphereComposer::lobes(atmosphere)) {
        LobeLayer layer;
        layer.lobe = lobe;
        layer.colors = TanuRetinaGradientFactory::radialColors(
            hex(lobe.role, palette), TanuAtmosphereComposer::effectivePeakOpacity(lobe, config_.intensity));
        layers_.push_back(std::move(layer));
    }
}

void TanuBackdropEngine::layoutLayers(bool forceAnimations)
{
    const double w = width_, h = height_;
    if (w <= 1 || h <= 1)
        return;
    ++layouts_;
    for (auto& layer : layers_) {
        const auto& lobe = layer.lobe;
        // The radius is a share of the size and is doubled into a full extent, at least 2: width
        // 1000 with radiusX 0.3 gives 600.
        layer.width = w * lobe.radiusX < 1 ? 2 : 2 * w * lobe.radiusX;
        layer.height = 2 * std::max(h * lobe.radiusY, 1.0);
        // Lobes that don't scale with intensity follow the focal shift at a quarter of its
        // strength. At width 1000, centre 0.5 and shift 0.08, a scaling lobe sits at 580 and
        // another at 520.
        const double k = lobe.scalesWithIntensity ? 1 : 0.25;
        layer.position = {w * (lobe.center.x + k * config_.focalShiftWidth),
                          h * (lobe.center.y + k * config_.focalShiftHeight)};
    }
    if (!forceAnimations)
        return;
    const bool run = shouldRunMotion();
    if (run) {
        // Read once before the loop, so all layers share one start time.
        attachedAt_ = clock_();
        ++attaches_;
    }
    for (size_t i = 0; i < layers_.size(); ++i) {
        auto& layer = layers_[i];
        // Forced layouts also clear the old animations when motion may not run.
        layer.animation.reset();
        if (run)
            layer.animation.emplace(layer.lobe, int(i), layer.position, w, h);
    }
}

// Running animations are left alone, so repeated calls don't restart the drift. Starting goes
// through a forced layout, as each animation is built from its layer's position and the current
// size.
void TanuBackdropEngine::updateAnimationPlayback()
{
    const bool run = shouldRunMotion();
    if (width_ <= 1 || height_ <= 1)
        return;
    if (run) {
        if (!isAnimating())
            layoutLayers(true);
        return;
    }
    for (auto& layer : layers_)
        layer.animation.reset();
}

void TanuBackdropEngine::update(const Configuration& requested)
{
    Configuration config = requested;
    // Clamp before comparing: a request of 2.0 equals a stored 1.35 and returns early, without
    // restarting the motion.
    config.intensity = clampedIntensity(config.intensity);
    if (config == config_)
        return;
    const Configuration old = config_;
    config_ = config;
    // These three feed the layer colours and need new layers; the changes below need only a new
    // layout, which also rebuilds the animations.
    if (config.palette != old.palette || config.atmosphere != old.atmosphere || config.intensity != old.intensity) {
        rebuildAppearance();
        layoutLayers(true);
    } else if (config.focalShiftWidth != old.focalShiftWidth || config.focalShiftHeight != old.focalShiftHeight ||
               config.motion != old.motion || config.reduceMotion != old.reduceMotion) {
        layoutLayers(true);
    }
    updateAnimationPlayback();
}

void TanuBackdropEngine::sizeCheck(double width, double height)
{
    width_ = width;
    height_ = height;
    // Compared with the last size laid out, not the last one reported, so small steps add up: from
    // 100, a step to 100.3 is ignored, but 100.6 triggers a layout.
    if (width > 1 && height > 1 && (std::abs(width - lastWidth_) > 0.5 || std::abs(height - lastHeight_) > 0.5)) {
        lastWidth_ = width;
        lastHeight_ = height;
        layoutLayers(true);
        updateAnimationPlayback();
    }
}

void TanuBackdropEngine::resize(double width, double height)
{
    sizeCheck(width, height);
}

// Unlike resize, this lays out again even at an unchanged size, so the animations start afresh in
// the new window.
void TanuBackdropEngine::movedToWindow(double width, double height)
{
    width_ = width;
    height_ = height;
    if (width > 1 && height > 1) {
        lastWidth_ = width;
        lastHeight_ = height;
        layoutLayers(true);
        updateAnimationPlayback();
    }
    updateAnimationPlayback();
}

// Stopping drops the animations but keeps the geometry; motion that resumes gets a new start time.
void TanuBackdropEngine::setVisibility(const Visibility& visibility)
{
    visibility_ = visibility;
    updateAnimationPlayback();
}

} // namespace tanu::kit::ui
