#pragma once

#include <optional>

namespace tanu::platform {

class ImageSurface;

// A translation in pixels, x to the right and y upwards.
struct ImageTranslation {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const ImageTranslation&, const ImageTranslation&) = default;
};

// The translation that aligns `floating` onto `reference`: content at
// (x, y) of `floating` lies at (x + dx, y + dy) of `reference` (pixels, y up).
// An image whose content moved 10 pixels to the right gives dx = -10 when
// passed as `floating` against the original.
//
// Method: phase correlation. Both images are turned grey, reduced by one
// common whole factor until they fit 512 × 512, stripped of their mean,
// tapered towards their borders by a Hann window and zero-padded to a common
// power-of-two size. The normalised cross-power spectrum F·conj(G)/|F·conj(G)|
// of their Fourier transforms has as inverse transform a sharp peak at the
// shift between them; the peak is refined to a fraction of a pixel by fitting
// a parabola through it and its neighbours on each axis, and scaled back by
// the reduction factor. Shifts of up to half the padded size are found.
//
// None when an image is smaller than 2 × 2 pixels or either has no contrast
// (nothing to register).
std::optional<ImageTranslation> estimateTranslation(const ImageSurface& reference, const ImageSurface& floating);

} // namespace tanu::platform
