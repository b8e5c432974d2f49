#pragma once

#include "kit-ui/Backdrop/TanuOceanAnimation.h"
#include "kit/Design/TanuAtmosphereComposer.h"
#include "kit/Design/TanuBackgroundAtmosphere.h"
#include "kit/Design/TanuBackgroundMotion.h"
#include "kit/Design/TanuProductPalette.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit::ui {

// What the atmospheric backdrop shows and when its lobes move: the base
// gradient and four glow lobes of the resolved atmosphere laid out on the
// canvas, and whether the ocean animations are attached. It rebuilds only when
// palette, atmosphere or intensity change, lays out again on a size change of
// more than half a point or a change of focal shift, motion or reduce motion,
// and runs the animations only while someone can see them. Pure; the view
// reports sizes and the window's state and draws what it holds.
class TanuBackdropEngine {
  public:
    struct Configuration {
        TanuProductPalette palette = TanuProductPalette::deepIndigo;
        TanuBackgroundAtmosphere atmosphere = TanuBackgroundAtmosphere::automatic;
        TanuBackgroundMotion motion = TanuBackgroundMotion::oceanDrift;
        double intensity = 1;
        bool showGrain = false;
        double focalShiftWidth = 0;
        double focalShiftHeight = 0;
        bool reduceMotion = false;
        friend bool operator==(const Configuration&, const Configuration&) = default;
    };

    // Who can see the backdrop.
    struct Visibility {
        bool inWindow = false;
        bool windowVisible = false;
        bool windowMinimized = false;
        bool windowOccluded = false;
        bool applicationHidden = false;
        bool screenAsleep = false;
        bool lowPowerMode = false;
        // The window is drawn on the CPU (no graphics processor): every frame
        // of the drift would be a full redraw of the window in software.
        bool softwareRenderer = false;
        friend bool operator==(const Visibility&, const Visibility&) = default;
    };

    struct LobeLayer {
        TanuRegionalGlowLobe lobe;
        // Nine stop colours from the centre to the edge.
        std::vector<TanuColor> colors;
        // Laid out: the layer's size and its centre on the canvas.
        double width = 0;
        double height = 0;
        platform::Point position;
        // Set while the ocean animations are attached.
        std::optional<TanuOceanAnimation> animation;
    };

    // The drift is slow and the glows are soft: this many frames a second
    // look continuous, and the window draws nothing more often for it.
    static constexpr int motionFramesPerSecond = 15;

    // 0 or less gives 0, more than 1.35 gives 1.35 (not a number: 0).
    static double clampedIntensity(double intensity);

    // `clock` gives seconds on a steady clock; the animations start from their
    // beginning at the time they are attached.
    TanuBackdropEngine(Configuration config, std::optional<std::string> bundleIdentifier,
                       std::function<double()> clock);

    const Configuration& configuration() const { return config_; }
    TanuBackgroundAtmosphere resolvedAtmosphere() const;
    const TanuBaseCanvasSpec& baseCanvas() const { return baseCanvas_; }
    const std::array<TanuGradientStop, 3>& baseStops() const { return baseStops_; }
    const std::vector<LobeLayer>& lobeLayers() const { return layers_; }
    double width() const { return width_; }
    double height() const { return height_; }

    bool shouldRunMotion() const;
    bool isAnimating() const;
    // Seconds since the animations were attached.
    double animationTime() const { return clock_() - attachedAt_; }

    // A new configuration from the view (equal ones change nothing).
    void update(const Configuration& config);
    // The view's size changed (moves of half a point or less are ignored).
    void resize(double width, double height);
    // The view moved to a window (or left it): lays out at the current size.
    void movedToWindow(double width, double height);
    // A change of who can see the backdrop; re-checks playback.
    void setVisibility(const Visibility& visibility);
    // Attaches the animations when motion should run and none run, removes
    // them when it should not.
    void updateAnimationPlayback();

    // How often each step ran, for the view's redraws and for tests.
    int rebuildCount() const { return rebuilds_; }
    int layoutCount() const { return layouts_; }
    int attachCount() const { return attaches_; }

  private:
    void rebuildAppearance();
    void layoutLayers(bool forceAnimations);
    void sizeCheck(double width, double height);

    Configuration config_;
    std::optional<std::string> bundleIdentifier_;
    std::function<double()> clock_;
    Visibility visibility_;
    TanuBaseCanvasSpec baseCanvas_;
    std::array<TanuGradientStop, 3> baseStops_{};
    std::vector<LobeLayer> layers_;
    double width_ = 0, height_ = 0;
    double lastWidth_ = 0, lastHeight_ = 0;
    double attachedAt_ = 0;
    int rebuilds_ = 0, layouts_ = 0, attaches_ = 0;
};

} // namespace tanu::kit::ui
