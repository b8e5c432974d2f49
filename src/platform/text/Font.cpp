#include "platform/text/Font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tanu::platform {

namespace {
// Not a positive number: 12; beyond what a layout can measure: 100,000.
double sanePointSize(double size)
{
    if (!(std::isfinite(size) && size > 0))
        return 12.0;
    return std::min(size, 100000.0);
}

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}
} // namespace

std::string Font::familyForPostScriptFamily(std::string_view family)
{
    // PostScript family names whose fontconfig family is spelt differently.
    // Helvetica Neue is not installed; Helvetica is its nearest face.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> aliases{{
        {"HelveticaNeue", "Helvetica"},
        {"Helvetica Neue", "Helvetica"},
    }};
    for (const auto& [from, to] : aliases)
        if (family == from)
            return std::string(to);
    return std::string(family);
}

Font::Font(std::string_view postScriptName, double pointSize)
    : postScriptName_(postScriptName), pointSize_(sanePointSize(pointSize))
{
    std::string_view name = postScriptName;
    size_t dash = name.find('-');
    std::string_view familyPart = name.substr(0, dash);
    std::string_view style = dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);

    // Styles are read from the part after the dash; a few families carry
    // their style in the family part itself ("Helvetica-BoldOblique" has a
    // dash, "HelveticaNeueBold" would not).
    if (contains(style, "Black") || contains(style, "Heavy"))
        weight_ = Weight::heavy;
    else if (contains(style, "SemiBold") || contains(style, "Semibold") || contains(style, "DemiBold") ||
             contains(style, "Demi"))
        weight_ = Weight::semibold;
    else if (contains(style, "Bold"))
        weight_ = Weight::bold;
    else if (contains(style, "Medium"))
        weight_ = Weight::medium;
    else if (contains(style, "UltraLight") || contains(style, "Thin"))
        weight_ = Weight::thin;
    else if (contains(style, "Light"))
        weight_ = Weight::light;

    if (contains(style, "Italic"))
        slant_ = Slant::italic;
    else if (contains(style, "Oblique"))
        slant_ = Slant::oblique;

    if (familyPart.empty())
        familyPart = "Helvetica";
    family_ = familyForPostScriptFamily(familyPart);
}

Font::Font(std::string family, Weight weight, Slant slant, double pointSize)
    : family_(std::move(family)), weight_(weight), slant_(slant), pointSize_(sanePointSize(pointSize))
{
    postScriptName_ = family_;
}

} // namespace tanu::platform
