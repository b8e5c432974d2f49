/*
 * Draws the system and network emblems, which take up the identity list from the stop sign to its
 * end. The public entry refuses earlier positions, subtracts the first one of this family and
 * calls the routine at that place in a table. The routines paint from back to front around (50,
 * 50), with y growing downwards, and some start from a shared shield or display frame that must go
 * down before their own details. Two compile-time values tie the table to the identity list, so
 * the list and the table have to grow together.
 */
#include "kit/Design/TanuEmblemArtworkSystemNet.h"

#include "kit/Design/TanuEmblemPaths.h"
#include "kit/Design/TanuFlatCanvas.h"
#include "kit/Design/TanuFlatDraw.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tanu::kit {

namespace {

using platform::GraphicsContext;
using platform::Point;
using P = TanuPath;
using Tone = TanuEmblemTone;
constexpr double pi = std::numbers::pi;

// A stop sign with a cross.
void drawTanuKill(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    std::vector<Point> octagon;
    // Starting an eighth of pi off the axis gives the sign flat sides at top, bottom, left and
    // right; from angle 0 it would stand on a corner. The first corner is about (78.6, 61.9).
    for (int i = 0; i < 8; ++i)
        octagon.push_back({50 + 31 * std::cos(pi / 8 + i * pi / 4), 50 + 31 * std::sin(pi / 8 + i * pi / 4)});
    k.fill(P::polygon(octagon), t.primary());
    k.stroke(P().moveTo(40, 40).lineTo(60, 60).moveTo(60, 40).lineTo(40, 60), t.cutout(1), 6);
}

// A heartbeat on a monitor.
void drawTanuPulse(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 24, 60, 52, 10), t.soft());
    // The trace starts and ends at y 52 and stays 5 units inside the panel's sides.
    k.stroke(
        P().moveTo(25, 52).lineTo(38, 52).lineTo(44, 35).lineTo(52, 66).lineTo(58, 46).lineTo(62, 52).lineTo(75, 52),
        t.primary(), 4.4);
}

// A memory chip with its pins.
void drawTanuMemory(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    P pins;
    // Each value places four pins, one per side, and serves as x for the upper and lower pins and
    // as y for the left and right ones. This works because the chip is square and centred on 50.
    for (double p : {38.0, 50.0, 62.0})
        pins.moveTo(p, 21).lineTo(p, 30).moveTo(p, 70).lineTo(p, 79).moveTo(21, p).lineTo(30, p).moveTo(70, p).lineTo(
            79, p);
    k.stroke(pins, t.primary(), 3);
    // Painted after the pins and 1 unit over their inner ends, since it spans 29 to 71 while they
    // stop at 30 and 70; no seam shows.
    k.fill(P::roundedRect(29, 29, 42, 42, 6), t.primary());
    k.fill(P::roundedRect(40, 40, 20, 20, 3), t.cutout(0.6));
}

// A drive with its slot and activity light.
void drawTanuDisk(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 32, 60, 36, 8), t.primary());
    k.fill(P::roundedRect(28, 53, 28, 4, 2), t.cutout(0.6));
    k.fill(P::circle(68, 55, 3.4), t.onPrimaryAccent());
}

// Sparkles of a clean system.
void drawTanuClean(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Builds a star with four points from its centre and radius. The two control points of each
    // side coincide close to the centre, which pulls the side inwards.
    const auto sparkle = [](double cx, double cy, double r) {
        // Sets how far the sides stay from the centre: 2.64 units for a radius of 22. A larger
        // factor makes a fatter star.
        const double s = r * 0.12;
        return P()
            .moveTo(cx, cy - r)
            .curveTo(cx + s, cy - s, cx + s, cy - s, cx + r, cy)
            .curveTo(cx + s, cy + s, cx + s, cy + s, cx, cy + r)
            .curveTo(cx - s, cy + s, cx - s, cy + s, cx - r, cy)
            .curveTo(cx - s, cy - s, cx - s, cy - s, cx, cy - r)
            .close();
    };
    k.fill(sparkle(44, 42, 22), t.primary());
    k.fill(sparkle(68, 66, 11), t.accent());
    k.fill(P::circle(30, 70, 4), t.mid());
}

// A battery, charging.
void drawTanuBattery(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P::roundedRect(18, 34, 56, 32, 7), t.primary(), 4);
    // Begins at x 76, exactly where the outline ends: 18 + 56 plus half of its stroke of 4.
    k.fill(P::roundedRect(76, 43, 6, 14, 3), t.primary());
    k.fill(P::roundedRect(25, 41, 34, 18, 3), t.primary());
    k.fill(P::polygon({{45, 42}, {36, 52}, {42, 52}, {39, 58}, {48, 48}, {42, 48}}), t.cutout(0.9));
}

// A globe of meridians and parallels.
void drawTanuNet(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The lines reach 25 units either side of the centre. At 14 units above or below it the circle
    // is about 26.5 wide on each side, so they stop just inside the rim.
    k.stroke(P().moveTo(25, 36).lineTo(75, 36).moveTo(25, 64).lineTo(75, 64), t.stroke(), 2.6);
    // Given as a box, this ellipse is centred on (50, 50) and touches the globe's circle at y 20
    // and 80.
    k.stroke(P::ellipse(38, 20, 24, 60), t.primary(), 3);
    k.stroke(P().moveTo(20, 50).lineTo(80, 50), t.primary(), 3);
    // Comes last so that the rim covers the ends of the equator and of the meridian.
    k.stroke(P::circle(50, 50, 30), t.primary(), 4);
}

// The agent browser: a quill inside its scope ring.
void drawQuillscope(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P::circle(50, 50, 32), t.stroke(), 2.4);
    // The quill's top at (72, 18) is about 38.8 units from the centre, beyond the ring of radius
    // 32. Drawing it after the ring lets it cross over the line.
    k.fill(P().moveTo(72, 18).curveTo(50, 22, 34, 40, 30, 66).lineTo(37, 66).curveTo(47, 52, 60, 40, 72, 18).close(),
           t.primary());
    k.stroke(P().moveTo(68, 24).curveTo(55, 34, 45, 46, 36, 60), t.cutout(0.6), 1.6);
    k.stroke(P().moveTo(31, 68).lineTo(25, 80), t.accent(), 3);
}

// A display with a brightness sun.
void drawTanuDisplay(GraphicsContext& c, const Tone& t)
{
    // Lays down the screen first, because the sun is painted on top of it.
    TanuFlatDraw::displayFrame(c, t);
    const TanuFlatCanvas k(c, t);
    k.stroke(P::circle(50, 44.5, 11.5), t.mid(), 2);
    k.fill(P::circle(50, 44.5, 7), t.primary());
}

// A shield with a padlock.
void drawTanuVPN(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P().moveTo(50, 18).lineTo(76, 28).curveTo(76, 52, 66, 70, 50, 82).curveTo(34, 70, 24, 52, 24, 28).close(),
           t.primary());
    // The arc from pi to 2 pi passes over the top, from (43, 46) to (57, 46). The right leg
    // continues it, while the left leg is a line of its own; both end at y 50, inside the lock
    // body that starts at 48.
    k.stroke(P().arc(50, 46, 7, pi, 2 * pi).lineTo(57, 50).moveTo(43, 50).lineTo(43, 46), t.cutout(1), 3.6);
    k.fill(P::roundedRect(40, 48, 20, 16, 3), t.cutout(1));
}

// A brick wall under a flame.
void drawTanuFirewall(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The flame's base at y 40 stays 4 units above the wall, so neither needs a gap.
    k.fill(P().moveTo(50, 16).curveTo(60, 24, 63, 32, 59, 40).lineTo(41, 40).curveTo(37, 32, 42, 25, 50, 16).close(),
           t.accent());
    k.fill(P::roundedRect(20, 44, 60, 36, 5), t.primary());
    P joints;
    joints.moveTo(20, 56).lineTo(80, 56).moveTo(20, 68).lineTo(80, 68);
    // Courses are 12 units high. The outer two have joints at x 40 and 60 and the middle one at
    // 30, 50 and 70, which shifts it by half a brick of 20 units.
    for (double x : {40.0, 60.0})
        joints.moveTo(x, 44).lineTo(x, 56).moveTo(x, 68).lineTo(x, 80);
    for (double x : {30.0, 50.0, 70.0})
        joints.moveTo(x, 56).lineTo(x, 68);
    k.stroke(joints, t.cutout(1), 2.4);
}

// Wi-Fi waves.
void drawTanuWifi(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Negative angles point upwards here, so this is a quarter turn centred on straight up.
    const double start = -3 * pi / 4, end = -pi / 4;
    // Radii fall by 12 from wave to wave; with strokes of 5.5 that leaves 6.5 units of space
    // between them.
    k.stroke(P().arc(50, 70, 38, start, end), t.mid(), 5.5);
    k.stroke(P().arc(50, 70, 26, start, end), t.primary(), 5.5);
    k.stroke(P().arc(50, 70, 14, start, end), t.primary(), 5.5);
    k.fill(P::circle(50, 70, 5), t.primary());
}

// A split shield with a tick.
void drawTanuGuard(GraphicsContext& c, const Tone& t)
{
    TanuFlatDraw::splitShield(c, t);
    // The shield must already be there, since the tick is cut into it. A temporary canvas is
    // enough for a single stroke.
    TanuFlatCanvas(c, t).stroke(P().moveTo(38, 47).lineTo(46, 55).lineTo(62, 39), t.cutout(1), 4.4);
}

// A clock turned back by an arrow.
void drawTanuBackup(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The end angle goes past 2 pi so that it stays above the start and the arc takes the long
    // way, 5.2 radians or about 298 degrees. It starts near (28.5, 41.4), inside the arrowhead
    // drawn next, so the two must move together.
    k.stroke(P().arc(50, 52, 24, 3.6, 8.8), t.primary(), 5);
    k.fill(P::polygon({{19, 40}, {33, 33}, {33, 49}}), t.primary());
    k.stroke(P().moveTo(50, 40).lineTo(50, 52).lineTo(59, 58), t.accent(), 4);
}

// Two arrows chasing each other.
void drawTanuSync(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P().arc(50, 50, 24, 3.5, 5.7), t.primary(), 5);
    k.fill(P::polygon({{63, 35}, {80, 34}, {73, 49}}), t.primary());
    // The first arrow turned by half a circle: the angles are lower by about pi, and each corner
    // (x, y) of the head becomes (100 - x, 100 - y). Both arcs sweep 2.2 radians.
    k.stroke(P().arc(50, 50, 24, 0.36, 2.56), t.mid(), 5);
    k.fill(P::polygon({{37, 65}, {20, 66}, {27, 51}}), t.mid());
}

// A cloud with an upload arrow.
void drawTanuCloud(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(TanuEmblemPaths::cloud(), t.primary());
    // The shaft ends at y 50, one unit below the arrow's point, so the strokes overlap there.
    k.stroke(P().moveTo(51, 66).lineTo(51, 50).moveTo(44, 56).lineTo(51, 49).lineTo(58, 56), t.cutout(1), 4);
}

// A terminal prompt.
void drawTanuTerminal(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(18, 24, 64, 52, 8), t.primary());
    k.stroke(P().moveTo(30, 40).lineTo(40, 48).lineTo(30, 56), t.cutout(1), 4);
    k.fill(P::roundedRect(44, 54, 16, 4.4, 2.2), t.onPrimaryAccent());
}

// A rack of three servers.
void drawTanuServer(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Units are 16 high and step by 22, which leaves 6 between them. Light and slot are both
    // centred on y + 8.
    for (double y : {20.0, 42.0, 64.0}) {
        k.fill(P::roundedRect(22, y, 56, 16, 5), t.primary());
        k.fill(P::circle(32, y + 8, 2.6), t.onPrimaryAccent());
        k.fill(P::roundedRect(56, y + 6.5, 14, 3, 1.5), t.cutout(0.6));
    }
}

// A network port and its contacts.
void drawTanuPorts(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Static, so the points are built on the first call and then reused; being const, they can be
    // shared by later calls.
    static const std::vector<Point> socket{{34, 42}, {66, 42}, {66, 62}, {58, 62},
                                           {58, 67}, {42, 67}, {42, 62}, {34, 62}};
    k.fill(P::roundedRect(22, 26, 56, 48, 8), t.primary());
    k.fill(P::polygon(socket), t.cutout(1));
    P contacts;
    // Drawn in the primary tone over the opening, from y 45 to 50, so the contacts stand inside
    // the socket whose top is at 42.
    for (double x : {40.0, 45.0, 50.0, 55.0, 60.0})
        contacts.moveTo(x, 45).lineTo(x, 50);
    k.stroke(contacts, t.primary(), 1.6);
}

// A name tree: a root and three records.
void drawTanuDNS(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The links start inside the root's disc, which hides the joint, and end on the top edges of
    // the records at their middles, x 30, 50 and 70.
    k.stroke(P().moveTo(50, 30).lineTo(30, 60).moveTo(50, 30).lineTo(50, 60).moveTo(50, 30).lineTo(70, 60), t.stroke(),
             3);
    k.fill(P::circle(50, 26, 8), t.primary());
    k.fill(P::roundedRect(22, 60, 16, 14, 4), t.mid());
    k.fill(P::roundedRect(42, 60, 16, 14, 4), t.primary());
    k.fill(P::roundedRect(62, 60, 16, 14, 4), t.mid());
}

// A key.
void drawTanuKeys(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The shaft runs along y = x + 6. Both teeth start on that line, at (60, 66) and (67, 73), and
    // leave it at or nearly at a right angle. The shaft's upper end lies inside the bow, which is
    // painted afterwards.
    k.stroke(P().moveTo(46, 52).lineTo(74, 80).moveTo(60, 66).lineTo(67, 59).moveTo(67, 73).lineTo(73, 67), t.primary(),
             6);
    k.fill(P::circle(36, 42, 16), t.primary());
    k.fill(P::circle(31, 37, 5), t.cutout(1));
}

// A split shield with a watching eye.
void drawTanuPrivacy(GraphicsContext& c, const Tone& t)
{
    TanuFlatDraw::splitShield(c, t);
    const TanuFlatCanvas k(c, t);
    // The box puts the eye's centre at (50, 48), the same point as the pupil below.
    k.fill(P::ellipse(35, 40, 30, 16), t.cutout(0.9));
    k.fill(P::circle(50, 48, 5), t.primary());
}

// A download arrow in a disc.
void drawTanuUpdate(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(50, 50, 30), t.primary());
    k.stroke(P().moveTo(50, 34).lineTo(50, 62).moveTo(40, 53).lineTo(50, 63).lineTo(60, 53), t.cutout(1), 5);
}

// Log lines with their level dots.
void drawTanuLogs(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(24, 20, 52, 60, 8), t.primary());
    const std::array<double, 3> widths{28, 22, 26};
    for (int i = 0; i < 3; ++i) {
        // Rows fall at y 34, 48 and 62; the dot is centred on y, and the bar of height 4 starts 2
        // above it.
        const double y = 34 + 14 * i;
        k.fill(P::circle(34, y, 3), i == 0 ? t.onPrimaryAccent() : t.cutout(0.9));
        k.fill(P::roundedRect(40, y - 2, widths[i], 4, 2), t.cutout(0.6));
    }
}

// A thermometer.
void drawTanuThermal(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(43, 18, 14, 52, 7), t.primary());
    k.fill(P::circle(50, 68, 12), t.primary());
    // The channel ends at y 64 and the inner bulb starts at 68 - 6 = 62, so they overlap and read
    // as one column.
    k.fill(P::roundedRect(47, 24, 6, 40, 3), t.cutout(0.5));
    k.fill(P::circle(50, 68, 6), t.onPrimaryAccent());
    k.stroke(P().moveTo(62, 28).lineTo(68, 28).moveTo(62, 38).lineTo(66, 38).moveTo(62, 48).lineTo(68, 48), t.stroke(),
             2.4);
}

// A fan of three blades in its ring.
void drawTanuFan(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P::circle(50, 50, 30), t.stroke(), 3);
    for (int i = 0; i < 3; ++i) {
        // Starts straight up and steps by 120 degrees, which puts the second blade near (61.3,
        // 56.5). Blade centres are about 22.5 apart with radii of 11, so neighbours stay just
        // clear of each other.
        const double a = -pi / 2 + i * 2 * pi / 3;
        k.fill(P::circle(50 + 13 * std::cos(a), 50 + 13 * std::sin(a), 11), t.primary());
    }
    // The blades reach within 13 - 11 = 2 units of the centre, so the hub needs this cleared
    // space, made after the blades and before the hub.
    k.gap(P::circle(50, 50, 7.5));
    k.fill(P::circle(50, 50, 5), t.primary());
}

// The USB trident.
void drawTanuUSB(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P().moveTo(50, 76).lineTo(50, 26), t.primary(), 4.4);
    k.fill(P::polygon({{50, 16}, {57, 27}, {43, 27}}), t.primary());
    // The two branches leave the trunk at different heights, y 62 and 55, and run into the disc
    // and the square drawn after them.
    k.stroke(P().moveTo(50, 62).lineTo(36, 53).lineTo(36, 45).moveTo(50, 55).lineTo(64, 47).lineTo(64, 41), t.primary(),
             3.6);
    k.fill(P::circle(36, 42, 4.5), t.primary());
    k.fill(P::roundedRect(60, 33, 8, 8, 1.5), t.primary());
    k.fill(P::circle(50, 77, 6), t.primary());
}

// The Bluetooth rune on a pill.
void drawTanuBluetooth(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(28, 16, 44, 68, 22), t.primary());
    // One unbroken line draws the whole rune. Its points mirror about y 50, such as 38 with 62 and
    // 29 with 71, so shifting one means shifting its partner.
    k.stroke(P().moveTo(39, 38).lineTo(61, 60).lineTo(50, 71).lineTo(50, 29).lineTo(61, 40).lineTo(39, 62), t.cutout(1),
             4);
}

// A printer with a sheet coming out.
void drawTanuPrinter(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The sheet behind reaches down to y 40 while the body starts at 36, so the body must follow
    // to hide its lower end.
    k.fill(P::roundedRect(32, 20, 36, 20, 3), t.mid());
    k.fill(P::roundedRect(18, 36, 64, 28, 7), t.primary());
    k.fill(P::circle(72, 45, 3), t.onPrimaryAccent());
    // Opens 2 units around the front sheet in the body, whose lower edge at y 64 runs behind it.
    k.gap(P::roundedRect(28, 54, 44, 30, 4));
    k.fill(P::roundedRect(30, 56, 40, 26, 3), t.primary());
    k.fill(P::roundedRect(36, 65, 28, 3, 1.5), t.cutout(0.55));
    k.fill(P::roundedRect(36, 72, 18, 3, 1.5), t.cutout(0.55));
}

// An archive box with its lid.
void drawTanuArchive(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(22, 38, 56, 40, 6), t.primary());
    // The lid ends at y 38, exactly where the box begins. This gap extends to y 40 and takes 2
    // units off the box, without which the two would merge.
    k.gap(P::roundedRect(16, 22, 68, 18, 6));
    k.fill(P::roundedRect(18, 24, 64, 14, 5), t.primary());
    k.fill(P::roundedRect(40, 48, 20, 5, 2.5), t.cutout(0.8));
}

// A split shield with a keyhole.
void drawTanuVault(GraphicsContext& c, const Tone& t)
{
    TanuFlatDraw::splitShield(c, t);
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(50, 44, 7), t.cutout(1));
    // Starts at y 48, above the circle's lowest point at 51, so that the keyhole has no seam.
    k.fill(P::polygon({{46.5, 48}, {53.5, 48}, {56, 62}, {44, 62}}), t.cutout(1));
}

// A speed gauge.
void drawTanuSpeed(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P().arc(50, 60, 28, pi, 2 * pi), t.stroke(), 6);
    // Covers 0.7 of the track's half turn, or 126 of 180 degrees.
    k.stroke(P().arc(50, 60, 28, pi, 1.7 * pi), t.primary(), 6);
    // The needle points about 50 degrees above the horizontal, close to the 54 degrees where the
    // filled arc ends. A new reading means changing both.
    k.stroke(P().moveTo(50, 60).lineTo(65, 42), t.accent(), 4);
    k.fill(P::circle(50, 60, 5.5), t.primary());
}

// A mesh network: a hexagon of nodes around a triangle.
void drawTanuMesh(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Six points about 28 units from the centre, starting at the top. The triangle below repeats
    // the first, third and fifth of them, so the two lists must agree.
    static const std::vector<Point> hexagon{{50, 22}, {74.2, 36}, {74.2, 64}, {50, 78}, {25.8, 64}, {25.8, 36}};
    static const std::vector<Point> triangle{{50, 22}, {74.2, 64}, {25.8, 64}};
    k.stroke(P::polygon(hexagon), t.stroke(), 3);
    k.fill(P::polygon(triangle), t.mid());
    // Nodes come last to cover the corners of the ring and of the triangle.
    for (const auto& node : hexagon)
        k.fill(P::circle(node.x, node.y, 5), t.primary());
}

// A branch leaving the main line.
void drawTanuGit(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The branch leaves the main line at (34, 62) and rises to (66, 38). The ends of both lines
    // lie within the node discs that are drawn over them.
    k.stroke(P().moveTo(34, 28).lineTo(34, 72).moveTo(34, 62).curveTo(34, 48, 66, 52, 66, 38), t.primary(), 4);
    // Each gap is 2 units wider than its node and must come after the lines, so that they stop
    // short of the disc.
    k.gap(P::circle(34, 26, 8));
    k.fill(P::circle(34, 26, 6), t.primary());
    k.gap(P::circle(34, 74, 8));
    k.fill(P::circle(34, 74, 6), t.primary());
    k.gap(P::circle(66, 34, 8));
    k.fill(P::circle(66, 34, 6), t.accent());
}

// Three stacked containers.
void drawTanuContainers(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(36, 24, 28, 24, 4), t.mid());
    k.fill(P::roundedRect(20, 52, 28, 24, 4), t.primary());
    k.fill(P::roundedRect(52, 52, 28, 24, 4), t.primary());
    k.fill(P::roundedRect(26, 62.5, 16, 3, 1.5), t.cutout(0.6));
    k.fill(P::roundedRect(58, 62.5, 16, 3, 1.5), t.cutout(0.6));
}

// A keycap with a lightning bolt.
void drawTanuHotkeys(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(22, 22, 56, 56, 12), t.primary());
    k.fill(P::roundedRect(30, 27, 40, 40, 8), t.cutout(0.35));
    // Uses the keycap's own tone, so the bolt stands out against the lighter face beneath it.
    k.fill(P::polygon({{53, 33}, {40, 50}, {49, 50}, {46, 62}, {60, 45}, {51, 45}}), t.primary());
}

// Two overlapping windows.
void drawTanuWindows(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(18, 20, 44, 34, 6), t.mid());
    // Comes between the windows to keep 2 units free around the front one; drawn earlier it would
    // have nothing to cut.
    k.gap(P::roundedRect(36, 38, 48, 38, 7.5));
    k.fill(P::roundedRect(38, 40, 44, 34, 6), t.primary());
    k.fill(P::circle(45, 47, 2.2), t.cutout(0.8));
    k.fill(P::circle(52, 47, 2.2), t.cutout(0.8));
    k.fill(P::circle(59, 47, 2.2), t.onPrimaryAccent());
}

// A magnifier over lines of text.
void drawTanuSearch(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(44, 44, 18), t.soft());
    k.fill(P::roundedRect(35, 39, 18, 3.4, 1.7), t.primaryAlpha(0.8));
    k.fill(P::roundedRect(35, 46, 12, 3.4, 1.7), t.primaryAlpha(0.8));
    // The rim follows the glass and the text so that it lies on top. Its stroke reaches 3 units
    // inwards, and the text stays inside the remaining radius of 15.
    k.stroke(P::circle(44, 44, 18), t.primary(), 6);
    // The handle starts about 18.4 units from the lens centre, within the rim's stroke, so the two
    // connect.
    k.stroke(P().moveTo(57, 57).lineTo(74, 74), t.primary(), 9);
}

// A trash can.
void drawTanuUninstall(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(42, 19, 16, 8, 3), t.primary());
    k.stroke(P().moveTo(24, 30).lineTo(76, 30), t.primary(), 5);
    k.fill(P::polygon({{30, 36}, {70, 36}, {66, 80}, {34, 80}}), t.primary());
    // The outer grooves lean 1 unit inwards on their way down, following the can's narrowing
    // sides.
    k.stroke(P().moveTo(42, 46).lineTo(43, 70).moveTo(50, 46).lineTo(50, 70).moveTo(58, 46).lineTo(57, 70),
             t.cutout(0.7), 3);
}

using Routine = void (*)(GraphicsContext&, const Tone&);

// In identity order, positions 52–90.
constexpr std::array<Routine, 39> routines{
    drawTanuKill,    drawTanuPulse,  drawTanuMemory,    drawTanuDisk,      drawTanuClean,      drawTanuBattery,
    drawTanuNet,     drawQuillscope, drawTanuDisplay,   drawTanuVPN,       drawTanuFirewall,   drawTanuWifi,
    drawTanuGuard,   drawTanuBackup, drawTanuSync,      drawTanuCloud,     drawTanuTerminal,   drawTanuServer,
    drawTanuPorts,   drawTanuDNS,    drawTanuKeys,      drawTanuPrivacy,   drawTanuUpdate,     drawTanuLogs,
    drawTanuThermal, drawTanuFan,    drawTanuUSB,       drawTanuBluetooth, drawTanuPrinter,    drawTanuArchive,
    drawTanuVault,   drawTanuSpeed,  drawTanuMesh,      drawTanuGit,       drawTanuContainers, drawTanuHotkeys,
    drawTanuWindows, drawTanuSearch, drawTanuUninstall,
};
// The offset between an identity's position and its place in the table.
constexpr size_t firstPosition = TanuAppIdentity::tanuKill;
// Makes the table end exactly at the last identity, 52 + 39 = 91 positions in all. The lookup
// below relies on this and needs no upper bound test of its own. It checks the length, not the
// order of the entries.
static_assert(firstPosition + routines.size() == TanuAppIdentity::count);

} // namespace

// Returns false before touching the context when the identity belongs to an earlier family, and
// true once the emblem has been drawn.
bool TanuEmblemArtworkSystemNet::draw(TanuAppIdentity app, GraphicsContext& context, const TanuEmblemTone& tone)
{
    const auto position = static_cast<size_t>(app.position());
    // Must come before the subtraction: the values are unsigned, so 51 - 52 would wrap to a huge
    // index.
    if (position < firstPosition)
        return false;
    // Position 60, for example, becomes index 8, the display emblem.
    routines[position - firstPosition](context, tone);
    return true;
}

} // namespace tanu::kit
