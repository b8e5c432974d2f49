#pragma once

#include <optional>
#include <vector>

namespace tanu::platform {

class ImageSurface;

// A compact description of an image's appearance, for telling similar images
// from different ones. Two prints are compared by their distance: 0 for the
// same picture, growing as the pictures differ (at most 2).
//
// The print of an image is made from a 32 × 32 grey thumbnail (the image
// resampled whatever its aspect ratio):
//   - the thumbnail's pixels with their mean removed and divided by their
//     spread, so that brightness and contrast changes do not count;
//   - a histogram of gradient directions (8 directions, weighted by the
//     gradient's strength) in each cell of a 4 × 4 grid, which describes the
//     edges and their layout even where the pixels shift a little.
// The two parts are normalised separately, weighted equally and the whole
// vector scaled to unit length. A uniform image (no contrast at all) has
// the zero vector as its print, at distance 1 from every other print.
class ImageFeaturePrint {
  public:
    static constexpr int thumbnailSide = 32;
    static constexpr int gridCells = 4;
    static constexpr int directionBins = 8;
    static constexpr int elementCount = thumbnailSide * thumbnailSide + gridCells * gridCells * directionBins;

    // None for an image with fewer than two pixels on a side (too small to describe).
    static std::optional<ImageFeaturePrint> of(const ImageSurface& image);

    const std::vector<float>& elements() const { return elements_; }
    // Euclidean distance between the two prints.
    double distance(const ImageFeaturePrint& other) const;

    friend bool operator==(const ImageFeaturePrint&, const ImageFeaturePrint&) = default;

  private:
    explicit ImageFeaturePrint(std::vector<float> elements) : elements_(std::move(elements)) {}
    std::vector<float> elements_;
};

} // namespace tanu::platform
