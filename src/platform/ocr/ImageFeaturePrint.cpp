/*
 * Reduces an image to a vector that can be compared by Euclidean distance. A small grey thumbnail
 * feeds both a pixel part and a gradient part. Each is brought to unit length before joining, and
 * the joined vector is scaled once more, so comparing two prints needs only element-wise
 * differences.
 */
#include "platform/ocr/ImageFeaturePrint.h"

#include "platform/graphics/ImageSurface.h"
#include "platform/ocr/GreyImage.h"

#include <cmath>
#include <numbers>

namespace tanu::platform {

namespace {

// Scales `values` to unit length; leaves a zero vector as it is.
void normalise(std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v * v;
    // The sum is a squared length, so this cuts off at a length of 1e-9. It prevents division by
    // zero and keeps rounding residue from being blown up to unit length.
    if (sum <= 1e-18)
        return;
    const double scale = 1 / std::sqrt(sum);
    for (double& v : values)
        v *= scale;
}

} // namespace

std::optional<ImageFeaturePrint> ImageFeaturePrint::of(const ImageSurface& image)
{
    if (image.width() < 2 || image.height() < 2)
        return std::nullopt;
    constexpr int n = thumbnailSide;
    const GreyImage thumb = GreyImage::from(image).resampled(n, n);

    // Part 1: the thumbnail, zero mean and unit length.
    std::vector<double> pixels(thumb.pixels.begin(), thumb.pixels.end());
    double mean = 0;
    for (double v : pixels)
        mean += v;
    mean /= static_cast<double>(pixels.size());
    for (double& v : pixels)
        v -= mean;
    normalise(pixels);

    // Part 2: gradient-direction histograms per grid cell (central differences).
    std::vector<double> histograms(gridCells * gridCells * directionBins, 0.0);
    constexpr int cellSide = n / gridCells;
    // Central differences need a neighbour on both sides, so the border ring is skipped.
    for (int y = 1; y < n - 1; ++y) {
        for (int x = 1; x < n - 1; ++x) {
            const double gx = static_cast<double>(thumb.at(x + 1, y)) - thumb.at(x - 1, y);
            const double gy = static_cast<double>(thumb.at(x, y + 1)) - thumb.at(x, y - 1);
            const double magnitude = std::hypot(gx, gy);
            if (magnitude <= 0)
                continue;
            double angle = std::atan2(gy, gx); // -pi ... pi
            if (angle < 0)
                angle += 2 * std::numbers::pi;
            // With gx = 0 and gy > 0 the angle is pi/2, and 0.25 * 8 gives bin 2. The remainder
            // folds an angle that rounds to a full turn back into bin 0.
            int bin = static_cast<int>(angle / (2 * std::numbers::pi) * directionBins) % directionBins;
            // Cells are 8 pixels wide: x = 10, y = 20 gives row 2, column 1, so cell 9, whose bins
            // start at index 72.
            const int cell = (y / cellSide) * gridCells + (x / cellSide);
            histograms[static_cast<size_t>(cell * directionBins + bin)] += magnitude;
        }
    }
    normalise(histograms);

    std::vector<double> combined;
    combined.reserve(elementCount);
    combined.insert(combined.end(), pixels.begin(), pixels.end());
    combined.insert(combined.end(), histograms.begin(), histograms.end());
    // Two joined unit parts have length sqrt(2); scaling leaves each with half of the squared
    // length.
    normalise(combined);
    return ImageFeaturePrint(std::vector<float>(combined.begin(), combined.end()));
}

double ImageFeaturePrint::distance(const ImageFeaturePrint& other) const
{
    double sum = 0;
    for (size_t i = 0; i < elements_.size() && i < other.elements_.size(); ++i) {
        const double d = static_cast<double>(elements_[i]) - other.elements_[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace tanu::platform
