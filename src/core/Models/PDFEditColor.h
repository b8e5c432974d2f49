#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace tanu::core {

struct PDFEditPaletteEntry;

// A drawing colour: red, green, blue and its own alpha, each meant to lie in
// 0...1. The constructor clamps; assignment and decoding store values as given.
struct PDFEditColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    PDFEditColor() = default;
    PDFEditColor(double red, double green, double blue, double alpha);

    // The colour the drawing routine paints with (generic RGB, the components as they are).
    platform::Rgba rgba() const { return {red, green, blue, alpha}; }

    static const PDFEditColor black;
    static const PDFEditColor white;
    static const PDFEditColor darkBlue;
    static const PDFEditColor crimson;
    static const PDFEditColor emerald;
    static const PDFEditColor amber;
    static const PDFEditColor cobalt;
    static const PDFEditColor yellowHighlight;
    static const PDFEditColor greenHighlight;
    static const PDFEditColor pinkHighlight;
    static const PDFEditColor cyanHighlight;

    // The colours offered for ink and outlines, and for highlights. Two
    // entries are named "Green" with different colours: key each palette on its own.
    static const std::vector<PDFEditPaletteEntry>& inkPalette();
    static const std::vector<PDFEditPaletteEntry>& highlightPalette();

    // {"red", "green", "blue", "alpha"}; reading requires all four numbers and does not clamp.
    platform::Json toJson() const;
    static PDFEditColor fromJson(const platform::Json& json);

    friend bool operator==(const PDFEditColor&, const PDFEditColor&) = default;
};

// One named colour of a palette.
struct PDFEditPaletteEntry {
    std::string name; // plain English label, not translated
    PDFEditColor color;
};

} // namespace tanu::core
