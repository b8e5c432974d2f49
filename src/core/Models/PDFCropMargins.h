#pragma once

namespace tanu::platform {
class Json;
}

namespace tanu::core {

// Margins to cut off a page, in percent of its upright height (top, bottom)
// and width (left, right). The constructor clamps each to 0...35 (not a
// number gives 0); the fields stay writable and decoding stores them as given.
struct PDFCropMargins {
    double topPercent = 0;
    double bottomPercent = 0;
    double leftPercent = 0;
    double rightPercent = 0;

    PDFCropMargins(double topPercent, double bottomPercent, double leftPercent, double rightPercent);

    bool isZero() const { return topPercent == 0 && bottomPercent == 0 && leftPercent == 0 && rightPercent == 0; }

    // The clamp applied to each margin: negative or not a number gives 0, at most 35.
    static double clampPercent(double value);

    platform::Json toJson() const;
    // Every key is required; throws platform::JsonError.
    static PDFCropMargins fromJson(const platform::Json& json);

    friend bool operator==(const PDFCropMargins&, const PDFCropMargins&) = default;

  private:
    PDFCropMargins() = default;
};

} // namespace tanu::core
