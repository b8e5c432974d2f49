#pragma once

#include <string>
#include <string_view>

namespace tanu::platform {

// A font chosen by PostScript name at a size in points.
//
// The name is parsed into a family, a weight and a slant, the way fontconfig
// wants them ("Helvetica-BoldOblique" is the Helvetica family, bold,
// oblique): a literal "Helvetica-Bold" family would lose the bold. The base
// faces Helvetica, Times and Courier resolve to their metric-compatible URW
// families; "HelveticaNeue" is Helvetica. A family the system lacks falls
// back to the system's default face.
class Font {
  public:
    enum class Weight { thin = 100, light = 300, regular = 400, medium = 500, semibold = 600, bold = 700, heavy = 900 };
    enum class Slant { upright, italic, oblique };

    Font(std::string_view postScriptName, double pointSize);
    Font(std::string family, Weight weight, Slant slant, double pointSize);

    const std::string& postScriptName() const { return postScriptName_; }
    const std::string& family() const { return family_; }
    Weight weight() const { return weight_; }
    Slant slant() const { return slant_; }
    // Points; a size that is not a positive finite number is taken as 12,
    // one above 100,000 as 100,000.
    double pointSize() const { return pointSize_; }

    // The family that fontconfig is asked for (aliases applied).
    static std::string familyForPostScriptFamily(std::string_view family);

  private:
    std::string postScriptName_;
    std::string family_;
    Weight weight_ = Weight::regular;
    Slant slant_ = Slant::upright;
    double pointSize_ = 12;
};

} // namespace tanu::platform
