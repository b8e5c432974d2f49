#pragma once

#include <string>

namespace tanu::core {

// How compression re-renders pages: a preset, or a custom resolution and
// JPEG quality (stored as given, clamped when read).
class PDFCompressionProfile {
  public:
    enum class Kind { custom, web72DPI, ebook150DPI, print300DPI };

    static PDFCompressionProfile custom(double dpi, double jpegQuality) { return {Kind::custom, dpi, jpegQuality}; }
    static PDFCompressionProfile web72DPI() { return {Kind::web72DPI, 0, 0}; }
    static PDFCompressionProfile ebook150DPI() { return {Kind::ebook150DPI, 0, 0}; }
    static PDFCompressionProfile print300DPI() { return {Kind::print300DPI, 0, 0}; }

    Kind kind() const { return kind_; }
    // The custom payload as stored (0 for the presets).
    double customDPI() const { return customDPI_; }
    double customJPEGQuality() const { return customQuality_; }

    double dpi() const;         // custom: 36…600
    double jpegQuality() const; // custom: 0.1…1.0
    std::string displayName() const;

    friend bool operator==(const PDFCompressionProfile& a, const PDFCompressionProfile& b)
    {
        return a.kind_ == b.kind_ && a.customDPI_ == b.customDPI_ && a.customQuality_ == b.customQuality_;
    }

  private:
    PDFCompressionProfile(Kind k, double dpi, double quality) : kind_(k), customDPI_(dpi), customQuality_(quality) {}
    Kind kind_;
    double customDPI_;
    double customQuality_;
};

} // namespace tanu::core
