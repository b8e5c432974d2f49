#include "platform/ocr/ImageRegistration.h"

#include "platform/graphics/ImageSurface.h"
#include "platform/ocr/GreyImage.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace tanu::platform {

namespace {

using Complex = std::complex<double>;
constexpr int maxWorkingSide = 512;

int nextPowerOfTwo(int value)
{
    int n = 1;
    while (n < value)
        n *= 2;
    return n;
}

// In-place iterative radix-2 FFT over `count` values spaced `step` apart.
void fft(Complex* data, int count, int step, bool inverse)
{
    for (int i = 1, j = 0; i < count; ++i) {
        int bit = count >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i * step], data[j * step]);
    }
    for (int length = 2; length <= count; length <<= 1) {
        const double angle = 2 * std::numbers::pi / length * (inverse ? 1 : -1);
        const Complex unit(std::cos(angle), std::sin(angle));
        for (int start = 0; start < count; start += length) {
            Complex w(1);
            for (int k = 0; k < length / 2; ++k) {
                Complex& a = data[(start + k) * step];
                Complex& b = data[(start + k + length / 2) * step];
                const Complex t = b * w;
                b = a - t;
                a += t;
                w *= unit;
            }
        }
    }
}

// 2D transform of a width × height row-major grid (both powers of two).
void fft2(std::vector<Complex>& grid, int width, int height, bool inverse)
{
    for (int y = 0; y < height; ++y)
        fft(grid.data() + static_cast<ptrdiff_t>(y) * width, width, 1, inverse);
    for (int x = 0; x < width; ++x)
        fft(grid.data() + x, height, width, inverse);
}

// The image with its mean removed, tapered by a Hann window, placed at the
// origin of a zero grid. False when it has no contrast.
bool windowed(const GreyImage& image, int width, int height, std::vector<Complex>& grid)
{
    grid.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Complex(0));
    double mean = 0;
    for (uint8_t v : image.pixels)
        mean += v;
    mean /= static_cast<double>(image.pixels.size());
    double energy = 0;
    auto hann = [](int i, int n) { return n < 2 ? 1.0 : 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (n - 1)); };
    for (int y = 0; y < image.height; ++y) {
        const double wy = hann(y, image.height);
        for (int x = 0; x < image.width; ++x) {
            const double v = (image.at(x, y) - mean) * wy * hann(x, image.width);
            grid[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = v;
            energy += v * v;
        }
    }
    return energy > 1e-9;
}

// Offset of the true maximum from the middle sample of three, in -0.5 ... 0.5.
double parabolicOffset(double left, double middle, double right)
{
    const double denominator = left - 2 * middle + right;
    if (std::fabs(denominator) < 1e-12)
        return 0;
    return std::clamp(0.5 * (left - right) / denominator, -0.5, 0.5);
}

} // namespace

std::optional<ImageTranslation> estimateTranslation(const ImageSurface& reference, const ImageSurface& floating)
{
    if (reference.width() < 2 || reference.height() < 2 || floating.width() < 2 || floating.height() < 2)
        return std::nullopt;
    GreyImage a = GreyImage::from(reference);
    GreyImage b = GreyImage::from(floating);

    // One common reduction factor keeps the two images at the same scale.
    const int largest = std::max({a.width, a.height, b.width, b.height});
    const int factor = (largest + maxWorkingSide - 1) / maxWorkingSide;
    if (factor > 1) {
        a = a.resampled(std::max(2, a.width / factor), std::max(2, a.height / factor));
        b = b.resampled(std::max(2, b.width / factor), std::max(2, b.height / factor));
    }
    const int width = nextPowerOfTwo(std::max(a.width, b.width));
    const int height = nextPowerOfTwo(std::max(a.height, b.height));

    std::vector<Complex> fa, fb;
    if (!windowed(a, width, height, fa) || !windowed(b, width, height, fb))
        return std::nullopt;
    fft2(fa, width, height, false);
    fft2(fb, width, height, false);
    for (size_t i = 0; i < fa.size(); ++i) {
        const Complex cross = fa[i] * std::conj(fb[i]);
        const double magnitude = std::abs(cross);
        fa[i] = magnitude > 1e-12 ? cross / magnitude : Complex(0);
    }
    fft2(fa, width, height, true);

    size_t best = 0;
    for (size_t i = 1; i < fa.size(); ++i)
        if (fa[i].real() > fa[best].real())
            best = i;
    const int px = static_cast<int>(best % static_cast<size_t>(width));
    const int py = static_cast<int>(best / static_cast<size_t>(width));
    auto value = [&](int x, int y) {
        x = (x + width) % width;
        y = (y + height) % height;
        return fa[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)].real();
    };
    double sx = px + parabolicOffset(value(px - 1, py), value(px, py), value(px + 1, py));
    double sy = py + parabolicOffset(value(px, py - 1), value(px, py), value(px, py + 1));
    // The correlation is circular: peaks past the middle are negative shifts.
    if (sx > width / 2.0)
        sx -= width;
    if (sy > height / 2.0)
        sy -= height;
    // (sx, sy) moves `floating` onto `reference` in the y-down grid; report y up.
    return ImageTranslation{sx * factor, -sy * factor};
}

} // namespace tanu::platform
