/*
 * Draws the media emblems as layered flat shapes. A routine wraps the graphics context and the
 * tone in a canvas, then lays fills and strokes from back to front, so the order of the calls
 * decides what stays visible. Shapes sit around the centre (50, 50), with y growing downwards.
 * Colours come from the tone, and solids with two visible sides take theirs from one shared
 * helper. Nothing is kept between calls, and a change to the context's state is confined to a
 * guarded block.
 */
#include "kit/Design/TanuEmblemArtworkMedia.h"

#include "kit/Design/TanuFlatCanvas.h"
#include "kit/Design/TanuFlatDraw.h"
#include "platform/graphics/GraphicsContext.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tanu::kit {

namespace {

using platform::GraphicsContext;
using P = TanuPath;
using Tone = TanuEmblemTone;
constexpr double pi = std::numbers::pi;

// Blends each channel linearly: a share of 0 keeps `color`, 1 gives `with`, and red 0.2 blended
// towards 1.0 at 0.40 gives 0.52. The share is not clamped, so callers must keep it within 0 to 1.
// The result has alpha 1 whatever the inputs carry.
TanuColor mixed(TanuColor color, TanuColor with, double share)
{
    return {color.r + (with.r - color.r) * share, color.g + (with.g - color.g) * share,
            color.b + (with.b - color.b) * share, 1};
}

// The two side shades of a solid: in white glass `mid` and the primary at
// 0.7; in flat two blues on a very light primary, else the primary mixed
// with the paper colour by the two shares.
std::pair<TanuFlatPaint, TanuFlatPaint> sideShades(const Tone& t, double paperShareA, double paperShareB)
{
    // White glass returns before the shares are read, so changing them affects flat emblems alone.
    if (t.isWhiteGlass)
        return {t.mid(), t.primaryAlpha(0.7)};
    const TanuColor p = t.primaryColor;
    // A weighted brightness in which green counts most: pure yellow scores 0.299 + 0.587 = 0.886
    // and takes the fixed blues, while a mid grey of 0.5 scores 0.5 and is blended instead.
    // Blending a very light primary towards a light paper would leave the sides hard to tell
    // apart.
    if (0.299 * p.r + 0.587 * p.g + 0.114 * p.b > 0.72)
        return {TanuFlatPaint::color(colorFromHex(0x5B7FD6, 1)), TanuFlatPaint::color(colorFromHex(0x3B5BAA, 1))};
    // The larger share lands nearer the paper colour, so the two arguments set which side looks
    // paler.
    return {TanuFlatPaint::color(mixed(p, Tone::paperColor, paperShareA)),
            TanuFlatPaint::color(mixed(p, Tone::paperColor, paperShareB))};
}

} // namespace

// Two beamed notes.
void TanuEmblemArtworkMedia::drawTanuMusic(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The beam climbs 7 units from left to right, and its ends at x 42 and 72 line up with the
    // outer edges of the two stems below. Moving a stem means moving the beam's corner too.
    k.fill(P().moveTo(42, 30).lineTo(72, 23).lineTo(72, 32).lineTo(42, 39).close(), t.primary());
    k.fill(P::roundedRect(42, 30, 4, 33, 2), t.primary());
    k.fill(P::roundedRect(68, 23, 4, 33, 2), t.primary());
    // An ellipse is given by its box, not its centre: this one spans x 27 to 46 and y 56 to 70, so
    // its right edge meets the stem's right edge and the stem ends at its middle, y 63.
    k.fill(P::ellipse(27, 56, 19, 14), t.primary());
    k.fill(P::ellipse(53, 49, 19, 14), t.primary());
    k.fill(P::ellipse(31, 60, 6, 4.5), t.cutout(0.5));
}

// Three faders on their tracks.
void TanuEmblemArtworkMedia::drawTanuMixer(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Each pair is the track's x and the height of the knob's centre.
    const std::array<std::pair<double, double>, 3> faders{{{30, 58}, {50, 34}, {70, 50}}};
    for (const auto& [x, y] : faders) {
        k.stroke(P().moveTo(x, 22).lineTo(x, 78), t.stroke(), 3);
        k.fill(P::roundedRect(x - 7, y - 5, 14, 10, 3.5), t.primary());
        // The exact comparison with 50 works because x is copied unchanged from the table; moving
        // the middle fader means changing this value as well, or no knob gets the accent mark.
        k.fill(P::roundedRect(x - 4, y - 1, 8, 2, 1), x == 50 ? t.onPrimaryAccent() : t.cutout(0.6));
    }
}

// A microphone on the air.
void TanuEmblemArtworkMedia::drawTanuPodcast(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(41, 20, 18, 32, 9), t.primary());
    k.fill(P::roundedRect(45, 29, 10, 2.6, 1.3), t.cutout(0.5));
    k.fill(P::roundedRect(45, 35, 10, 2.6, 1.3), t.cutout(0.5));
    // With y pointing down, the arc from 0 to pi passes below its centre and forms the cradle. Its
    // lowest point, 38 + 17 = 55, is where the stem starts; the moves keep cradle, stem and foot
    // as separate lines in one stroke.
    k.stroke(P().arc(50, 38, 17, 0, pi).moveTo(50, 55).lineTo(50, 70).moveTo(40, 72).lineTo(60, 72), t.primary(), 3.5);
    // The waves open 0.55 radians, about 31.5 degrees, to either side of the horizontal; the
    // second is the same arc turned to centre on pi, so both must change together.
    k.stroke(P().arc(50, 38, 27, -0.55, 0.55), t.accent(), 3);
    k.stroke(P().arc(50, 38, 27, pi - 0.55, pi + 0.55), t.accent(), 3);
}

// A photo of mountains under the sun.
void TanuEmblemArtworkMedia::drawTanuPhotos(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 26, 60, 48, 8), t.primary());
    k.fill(P::circle(35, 39, 6), t.onPrimaryAccent());
    k.fill(P::polygon({{26, 68}, {42, 46}, {52, 58}, {60, 50}, {74, 68}}), t.cutout(0.7));
}

// A video camera with its recording light.
void TanuEmblemArtworkMedia::drawTanuVideo(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 34, 44, 32, 7), t.primary());
    // Starts at x 66, two units right of the body's edge at 64, so that the lens reads as a
    // separate part.
    k.fill(P::polygon({{66, 44}, {80, 36}, {80, 64}, {66, 56}}), t.primary());
    k.fill(P::circle(31, 45, 3.6), t.onPrimaryAccent());
    k.fill(P::roundedRect(28, 55, 22, 3.4, 1.7), t.cutout(0.5));
}

// A lens aperture of six blades.
void TanuEmblemArtworkMedia::drawTanuCamera(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(50, 50, 30), t.primary());
    k.fill(P::circle(50, 50, 21), t.cutout(0.35));
    P blades;
    for (int i = 0; i < 6; ++i) {
        // Six blades stand 60 degrees apart. Each runs from the rim at radius 21 to radius 8,
        // turned a further 2.1 radians; the first goes from (71, 50) to about (46, 56.9).
        const double a = i * pi / 3;
        blades.moveTo(50 + 21 * std::cos(a), 50 + 21 * std::sin(a))
            .lineTo(50 + 8 * std::cos(a + 2.1), 50 + 8 * std::sin(a + 2.1));
    }
    k.stroke(blades, t.primary(), 2.6);
    // Comes after the blades because their lines pass about 5.6 units from the centre, inside this
    // radius of 6.5.
    k.fill(P::circle(50, 50, 6.5), t.cutout(1));
}

// The PDF studio: a folded sheet with three lines of text.
void TanuEmblemArtworkMedia::drawTanuPDF(GraphicsContext& c, const Tone& t)
{
    // The sheet has to go down first, as the text lines are cut into it.
    TanuFlatDraw::foldedSheet(c, t);
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(35, 47.5, 22, 4.2, 2.1), t.cutout(0.55));
    k.fill(P::roundedRect(35, 56, 30, 4.2, 2.1), t.cutout(0.55));
    k.fill(P::roundedRect(35, 64.5, 17, 4.2, 2.1), t.cutout(0.55));
}

// A brush laying down a stroke.
void TanuEmblemArtworkMedia::drawTanuDraw(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P().moveTo(22, 78).curveTo(30, 70, 34, 80, 42, 72), t.accent(), 4);
    k.fill(P::polygon({{74, 18}, {82, 26}, {57, 51}, {49, 43}}), t.primary());
    // The band crosses the middle half of the handle's width and runs parallel to its ends.
    k.fill(P::polygon({{59, 37}, {63, 41}, {60, 44}, {56, 40}}), t.cutout(0.6));
    // The bristles begin about 2 units beyond the handle's end, which leaves a thin slit between
    // the two parts.
    k.fill(P().moveTo(48, 45).lineTo(55, 52).curveTo(52, 60, 44, 64, 38, 64).curveTo(38, 58, 41, 49, 48, 45).close(),
           t.primary());
}

// A painter's palette with its paints.
void TanuEmblemArtworkMedia::drawTanuPalette(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The last curve ends at the starting point (50, 22), so closing the path adds no straight
    // edge.
    k.fill(P().moveTo(50, 22)
               .curveTo(70, 22, 80, 36, 80, 50)
               .curveTo(80, 62, 70, 64, 63, 62)
               .curveTo(56, 60, 53, 68, 56, 72)
               .curveTo(59, 77, 54, 80, 48, 78)
               .curveTo(32, 76, 20, 64, 20, 50)
               .curveTo(20, 34, 32, 22, 50, 22)
               .close(),
           t.primary());
    k.fill(P::circle(34, 40, 5), t.onPrimaryAccent());
    k.fill(P::circle(49, 33, 5), t.cutout(0.8));
    k.fill(P::circle(64, 38, 5), t.cutout(0.8));
    k.fill(P::circle(32, 56, 5), t.cutout(0.8));
    k.fill(P::circle(62, 50, 4), t.cutout(1));
}

// A letter A over a baseline.
void TanuEmblemArtworkMedia::drawTanuFonts(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::polygon({{28, 74}, {44, 22}, {56, 22}, {72, 74}, {62, 74}, {58, 61}, {42, 61}, {38, 74}}), t.primary());
    k.fill(P::polygon({{45, 52}, {50, 35}, {55, 52}}), t.cutout(1));
    k.fill(P::roundedRect(24, 79, 52, 3.6, 1.8), t.accent());
}

// A cube of three shaded faces.
void TanuEmblemArtworkMedia::drawTanuIcons(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The right face gets the larger share of paper colour, so in the blended case it is the paler
    // one.
    const auto [left, right] = sideShades(t, 0.40, 0.58);
    k.fill(P::polygon({{50, 20}, {76, 34}, {50, 48}, {24, 34}}), t.primary());
    // The side faces start 3 units below the top face and stop at x 48.5 and 51.5, which leaves
    // equal seams of 3 units between the faces.
    k.fill(P::polygon({{24, 37}, {48.5, 50.5}, {48.5, 80}, {24, 66}}), left);
    k.fill(P::polygon({{76, 37}, {51.5, 50.5}, {51.5, 80}, {76, 66}}), right);
}

// A radio with its speaker, dial and antenna.
void TanuEmblemArtworkMedia::drawTanuRadio(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P().moveTo(34, 36).lineTo(62, 20), t.primary(), 3);
    k.fill(P::roundedRect(20, 36, 60, 40, 8), t.primary());
    k.fill(P::circle(39, 56, 11), t.cutout(0.6));
    k.fill(P::circle(39, 56, 3.5), t.primary());
    k.fill(P::roundedRect(56, 45, 16, 3.4, 1.7), t.cutout(0.5));
    k.fill(P::roundedRect(56, 52, 16, 3.4, 1.7), t.cutout(0.5));
    k.fill(P::circle(64, 65, 4), t.onPrimaryAccent());
}

// A voice waveform as a row of bars.
void TanuEmblemArtworkMedia::drawTanuVoice(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    struct Bar {
        double x, height;
        bool full;
    };
    // The x values step by 8 from 22 to 78, symmetric about 50; with bars 5.2 wide that leaves 2.8
    // between neighbours. The flag picks the softer tone for the two end bars.
    constexpr std::array<Bar, 8> bars{{{22, 10, false},
                                       {30, 24, true},
                                       {38, 40, true},
                                       {46, 54, true},
                                       {54, 32, true},
                                       {62, 46, true},
                                       {70, 20, true},
                                       {78, 8, false}}};
    for (const auto& bar : bars)
        k.fill(P::bar(bar.x, 50, 5.2, bar.height), bar.full ? t.primary() : t.mid());
}

// An open book with lines on its right page.
void TanuEmblemArtworkMedia::drawTanuReader(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    const auto [left, right] = sideShades(t, 0.44, 0.56);
    // The pages mirror each other about x 50: a point at x on this one has its partner at 100 - x
    // on the other. The spine stays open from 48.6 to 51.4.
    k.fill(
        P().moveTo(48.6, 32).curveTo(41, 26, 30, 25, 20, 27).lineTo(20, 70).curveTo(30, 68, 41, 69, 48.6, 75).close(),
        left);
    k.fill(
        P().moveTo(51.4, 32).curveTo(59, 26, 70, 25, 80, 27).lineTo(80, 70).curveTo(70, 68, 59, 69, 51.4, 75).close(),
        right);
    k.fill(P::roundedRect(58, 38, 15, 3, 1.5), t.cutout(0.5));
    k.fill(P::roundedRect(58, 46, 15, 3, 1.5), t.cutout(0.5));
    k.fill(P::roundedRect(58, 54, 11, 3, 1.5), t.cutout(0.5));
}

// Frames of an animation fanning out to a playing one.
void TanuEmblemArtworkMedia::drawTanuAnimate(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Frames step 12 units right and down and grow stronger in tone; the strongest comes last so
    // that it lies on top.
    k.fill(P::roundedRect(20, 20, 34, 34, 7), t.primaryAlpha(0.3));
    k.fill(P::roundedRect(32, 32, 34, 34, 7), t.mid());
    k.fill(P::roundedRect(44, 44, 36, 36, 7), t.primary());
    k.fill(P::polygon({{57, 53}, {71, 62}, {57, 71}}), t.cutout(0.8));
}

// A screen with two caption lines; the captions' band is drawn clipped.
void TanuEmblemArtworkMedia::drawTanuSubtitles(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(18, 26, 64, 48, 9), t.primary());
    {
        // The inner braces end the guard's scope before the caption lines, so the clip applies to
        // the band alone.
        platform::GraphicsStateGuard guard(c);
        // Keeps y 50 to 74, the lower half of the screen. Filling the whole screen shape again
        // under this clip gives the band the same rounded bottom corners.
        c.clipToRect({18, 50, 64, 24});
        k.fill(P::roundedRect(18, 26, 64, 48, 9), t.cutout(0.25));
    }
    k.fill(P::roundedRect(27, 55, 26, 4.4, 2.2), t.cutout(0.7));
    k.fill(P::roundedRect(57, 55, 15, 4.4, 2.2), t.onPrimaryAccent());
    k.fill(P::roundedRect(27, 63, 38, 4.4, 2.2), t.cutout(0.7));
}

} // namespace tanu::kit
