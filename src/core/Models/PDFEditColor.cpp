/*
 * Holds the clamping constructor, the fixed colours and the two palettes built from them, and the
 * JSON form of a colour. The constants pass through the constructor, while decoding fills the
 * fields directly and so bypasses the clamp.
 */
#include "core/Models/PDFEditColor.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

namespace {
// Below 0 becomes 0, above 1 becomes 1; NaN is kept out of the drawing as 0.
double clamp01(double v)
{
    // For example 1.7 gives 1 and -0.2 gives 0; NaN fails both comparisons and falls through to 0.
    return v > 1 ? 1.0 : (v >= 0 ? v : 0.0);
}
} // namespace

PDFEditColor::PDFEditColor(double r, double g, double b, double a)
    : red(clamp01(r)), green(clamp01(g)), blue(clamp01(b)), alpha(clamp01(a))
{
}

const PDFEditColor PDFEditColor::black{0.08, 0.09, 0.11, 1};
const PDFEditColor PDFEditColor::white{1, 1, 1, 1};
const PDFEditColor PDFEditColor::darkBlue{0.07, 0.24, 0.56, 1};
const PDFEditColor PDFEditColor::crimson{0.84, 0.16, 0.22, 1};
const PDFEditColor PDFEditColor::emerald{0.08, 0.55, 0.34, 1};
const PDFEditColor PDFEditColor::amber{0.9, 0.52, 0.06, 1};
const PDFEditColor PDFEditColor::cobalt{0.14, 0.48, 0.94, 1};
// The highlight colours carry an alpha of 0.42 or 0.38, so what lies beneath can show through.
const PDFEditColor PDFEditColor::yellowHighlight{1, 0.91, 0.24, 0.42};
const PDFEditColor PDFEditColor::greenHighlight{0.36, 0.92, 0.52, 0.38};
const PDFEditColor PDFEditColor::pinkHighlight{1, 0.44, 0.68, 0.38};
const PDFEditColor PDFEditColor::cyanHighlight{0.32, 0.86, 1, 0.38};

const std::vector<PDFEditPaletteEntry>& PDFEditColor::inkPalette()
{
    // Built on the first call by copying the constants above, so that call has to come after they
    // are initialised.
    static const std::vector<PDFEditPaletteEntry> palette{
        {"Black", black},  {"Navy", darkBlue}, {"Red", crimson}, {"Green", emerald},
        {"Orange", amber}, {"Blue", cobalt},   {"White", white},
    };
    return palette;
}

const std::vector<PDFEditPaletteEntry>& PDFEditColor::highlightPalette()
{
    static const std::vector<PDFEditPaletteEntry> palette{
        {"Yellow", yellowHighlight},
        {"Green", greenHighlight},
        {"Pink", pinkHighlight},
        {"Cyan", cyanHighlight},
    };
    return palette;
}

platform::Json PDFEditColor::toJson() const
{
    return platform::Json::Object{{"red", red}, {"green", green}, {"blue", blue}, {"alpha", alpha}};
}

PDFEditColor PDFEditColor::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    // Starts from the default colour and assigns each field, because the four-argument constructor
    // would clamp: a stored 1.2 stays 1.2.
    PDFEditColor c;
    c.red = o.real("red");
    c.green = o.real("green");
    c.blue = o.real("blue");
    c.alpha = o.real("alpha");
    return c;
}

} // namespace tanu::core
