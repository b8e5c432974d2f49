/*
 * Draws the productivity emblems through a table of routines indexed by identity position. The
 * public entry turns the identity into an index, rejects positions past the table's end and
 * otherwise calls the routine found there. The routines wrap the context and the tone in a canvas
 * and paint from back to front around the centre (50, 50), with y growing downwards. Where a shape
 * overlaps another, a slightly larger gap is often laid between the two calls to keep their
 * outlines apart. The order of the table must follow the identity order.
 */
#include "kit/Design/TanuEmblemArtworkProductivity.h"

#include "kit/Design/TanuEmblemPaths.h"
#include "kit/Design/TanuFlatCanvas.h"
#include "platform/graphics/GraphicsContext.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tanu::kit {

namespace {

using platform::GraphicsContext;
using P = TanuPath;
using Tone = TanuEmblemTone;
constexpr double pi = std::numbers::pi;

// A clipboard of checklist rows, the first one ticked.
void drawTanuTask(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(26, 20, 48, 60, 8), t.primary());
    // The tick takes the place of the first row's box. Rows step by 14 units, with text lines at y
    // 34, 48 and 62, and the boxes at 46 and 60 are centred on theirs.
    k.stroke(P().moveTo(34, 36).lineTo(37.5, 39.5).lineTo(43, 32.5), t.cutout(0.9), 3);
    k.fill(P::roundedRect(48, 34, 18, 4.2, 2.1), t.cutout(0.55));
    k.fill(P::roundedRect(34, 46, 8, 8, 2.4), t.cutout(0.6));
    k.fill(P::roundedRect(48, 48, 18, 4.2, 2.1), t.cutout(0.55));
    k.fill(P::roundedRect(34, 60, 8, 8, 2.4), t.cutout(0.6));
    k.fill(P::roundedRect(48, 62, 12, 4.2, 2.1), t.cutout(0.55));
}

// A note page woven with wavy lines.
void drawNoteWeave(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(24, 20, 52, 60, 9), t.primary());
    // Each wave joins two curves at x 51, the first swinging 6 units around y and the second 5 up
    // and 4 down. The accent goes to the line whose y equals 36 exactly, so that test must follow
    // any change to the first value.
    for (double y : {36.0, 50.0, 64.0})
        k.stroke(P().moveTo(33, y).curveTo(39, y - 6, 45, y + 6, 51, y).curveTo(56, y - 5, 62, y + 4, 67, y),
                 y == 36 ? t.onPrimaryAccent() : t.cutout(0.6), 3);
}

// A ledger with a margin rule, entries and a coin.
void drawLedgerly(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(22, 22, 56, 56, 8), t.primary());
    k.fill(P::roundedRect(40, 30, 3, 40, 1.5), t.cutout(0.5));
    k.fill(P::roundedRect(48, 33, 22, 4, 2), t.cutout(0.6));
    k.fill(P::roundedRect(48, 45, 16, 4, 2), t.cutout(0.6));
    k.fill(P::roundedRect(48, 57, 22, 4, 2), t.cutout(0.6));
    // The coin's box spans x 28 to 35, inside the margin left of the rule at x 40.
    k.fill(P::ellipse(28, 31, 7, 7), t.onPrimaryAccent());
}

// A paper plane.
void drawPaperWing(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::polygon({{20, 48}, {80, 22}, {58, 78}, {48, 56}}), t.primary());
    // The fold shares the corner (48, 56) with the wing and the crease, so these three shapes must
    // move together.
    k.fill(P::polygon({{48, 56}, {46, 74}, {56, 64}}), t.mid());
    k.stroke(P().moveTo(48, 56).lineTo(78, 24), t.cutout(0.7), 2.4);
}

// An ink drop with a highlight.
void drawInkHaven(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The first curve's first control point and the last curve's second one both sit on the tip
    // (50, 18). Without a handle there the two sides meet in a point rather than a round top.
    k.fill(P().moveTo(50, 18)
               .curveTo(50, 18, 74, 46, 74, 60)
               .curveTo(74, 73, 63, 82, 50, 82)
               .curveTo(37, 82, 26, 73, 26, 60)
               .curveTo(26, 46, 50, 18, 50, 18)
               .close(),
           t.primary());
    k.fill(P::ellipse(35, 54, 7, 14), t.cutout(0.55));
}

// Three linked thought nodes.
void drawMindLoom(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The links go first so that the nodes cover their corners.
    k.stroke(P().moveTo(32, 64).lineTo(50, 34).lineTo(68, 64).close(), t.stroke(), 3);
    // Each gap is 2 units wider than its disc and comes just before it, which parts the disc from
    // the links. The discs are about 35 units or more apart, so a later gap does not reach an
    // earlier node; moving them closer could make it bite into one.
    k.gap(P::circle(50, 34, 12.5));
    k.fill(P::circle(50, 34, 10.5), t.primary());
    k.gap(P::circle(32, 64, 11));
    k.fill(P::circle(32, 64, 9), t.primary());
    k.gap(P::circle(68, 64, 11));
    k.fill(P::circle(68, 64, 9), t.primary());
    k.fill(P::circle(50, 34, 4), t.onPrimaryAccent());
}

// A focus target with a timer knob.
void drawTanuFocus(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The knob ends at y 22 and the ring's outer edge is at 52 - 25 - 2.5 = 24.5, which leaves 2.5
    // units between them.
    k.fill(P::roundedRect(44, 16, 12, 6, 3), t.primary());
    k.stroke(P::circle(50, 52, 25), t.primary(), 5);
    k.fill(P::circle(50, 52, 14), t.primary());
    k.fill(P::circle(50, 52, 5), t.onPrimaryAccent());
}

// A calendar page with binder rings and a grid of days.
void drawTanuCalendar(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(22, 26, 56, 52, 8), t.primary());
    // These are left edges: with a width of 5 the rings centre on 36.5 and 63.5, symmetric about
    // 50.
    for (double x : {34.0, 61.0}) {
        // Cuts 2 units of space around the ring into the page, so it must follow the page and
        // precede the ring.
        k.gap(P::roundedRect(x - 2, 17, 9, 16, 4));
        // White glass keeps the rings in the primary tone, while flat emblems give them the
        // accent.
        k.fill(P::roundedRect(x, 19, 5, 12, 2.5), t.isWhiteGlass ? t.primary() : t.accent());
    }
    // Two rows of three days, 14 units apart both ways. The marked day is the last cell, found by
    // comparing with the exact loop values 59 and 60.
    for (double y : {46.0, 60.0})
        for (double x : {31.0, 45.0, 59.0})
            k.fill(P::roundedRect(x, y, 10, 9, 2.5), x == 59 && y == 60 ? t.onPrimaryAccent() : t.cutout(0.55));
}

// An envelope with an unread badge.
void drawTanuMail(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 32, 56, 40, 7), t.primary());
    k.stroke(P().moveTo(25, 38).lineTo(48, 55).lineTo(71, 38), t.cutout(1), 3.4);
    // The badge sits over the envelope's top right corner, so its gap must come after both the
    // envelope and the flap line to cut through them.
    k.gap(P::circle(74, 32, 9.5));
    k.fill(P::circle(74, 32, 7.5), t.accent());
}

// A person on a contact card.
void drawTanuContacts(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.stroke(P::roundedRect(20, 20, 60, 60, 12), t.stroke(), 3);
    k.fill(P::circle(50, 40, 11), t.primary());
    // The shoulders start at y 55, four units below the head's lowest point at 40 + 11 = 51, so no
    // gap call is needed.
    k.fill(P().moveTo(29, 72).curveTo(29, 61, 38, 55, 50, 55).curveTo(62, 55, 71, 61, 71, 72).close(), t.primary());
}

// A spreadsheet grid with a highlighted header cell.
void drawTanuSheets(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(22, 22, 56, 56, 8), t.primary());
    // Three separate lines in one path, at y 40, y 58 and x 40, share a single stroke.
    k.stroke(P().moveTo(22, 40).lineTo(78, 40).moveTo(22, 58).lineTo(78, 58).moveTo(40, 22).lineTo(40, 78),
             t.cutout(0.9), 2.6);
    // The mark spans 26 to 36 both ways, 4 units inside the first cell, which runs from 22 to 40.
    k.fill(P::roundedRect(26, 26, 10, 10, 2.5), t.onPrimaryAccent());
}

// A presentation board with a bar chart on a stand.
void drawTanuSlides(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The post starts at the board's lower edge, y 24 + 38 = 62, and the feet meet it at (50, 72).
    k.stroke(P().moveTo(50, 62).lineTo(50, 72).moveTo(40, 80).lineTo(50, 72).lineTo(60, 80), t.primary(), 3.4);
    k.fill(P::roundedRect(20, 24, 60, 38, 6), t.primary());
    // The bars share a baseline at y 54: 44 + 10, 38 + 16 and 32 + 22. To change a height, shift
    // the top by the same amount.
    k.fill(P::roundedRect(32, 44, 7, 10, 1.5), t.cutout(0.6));
    k.fill(P::roundedRect(43, 38, 7, 16, 1.5), t.cutout(0.6));
    k.fill(P::roundedRect(54, 32, 7, 22, 1.5), t.onPrimaryAccent());
}

// A pencil writing a line, drawn along a turned axis.
void drawTanuWrite(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Drawn before the axis is turned, so these are still plain emblem coordinates.
    k.stroke(P().moveTo(22, 79).lineTo(44, 79), t.accent(), 3);
    // Holds the context's state until the routine returns, so the turned axis does not carry over
    // to what the caller draws next.
    platform::GraphicsStateGuard guard(c);
    // The shift comes before the turn, so the pencil rotates about (67, 33). After it the pencil
    // lies along the local x axis, and its tip at (-54, 0) lands near (28.8, 71.2), just above the
    // written line. Swapping the two calls would swing the offset itself around the origin.
    c.translate(67, 33);
    c.rotate(-pi / 4);
    // The end piece starts at -2 and the body stops at -40 + 36 = -4, which leaves a slit of 2
    // units.
    k.fill(P::roundedRect(-2, -7, 8, 14, 3), t.mid());
    k.fill(P::roundedRect(-40, -7, 36, 14, 2), t.primary());
    k.fill(P::polygon({{-40, -7}, {-54, 0}, {-40, 7}}), t.primary());
    // The lead follows the slopes of the wooden tip: 5 units from the point the tip's half height
    // is 7 * 5 / 14 = 2.5, so both edges coincide.
    k.fill(P::polygon({{-49, -2.5}, {-54, 0}, {-49, 2.5}}), t.cutout(1));
    k.fill(P::roundedRect(-36, -1.3, 28, 2.6, 1.3), t.cutout(0.5));
}

// A central idea with four branches.
void drawTanuMindMap(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The branches start inside the central pill, which spans x 36 to 64, and end inside the
    // corner discs; all of these are painted later and hide the line ends.
    k.stroke(P().moveTo(40, 50)
                 .lineTo(26, 32)
                 .moveTo(40, 50)
                 .lineTo(26, 68)
                 .moveTo(60, 50)
                 .lineTo(74, 32)
                 .moveTo(60, 50)
                 .lineTo(74, 68),
             t.stroke(), 3);
    k.fill(P::roundedRect(36, 42, 28, 16, 8), t.primary());
    k.fill(P::circle(24, 30, 6), t.primary());
    k.fill(P::circle(24, 70, 6), t.primary());
    k.fill(P::circle(76, 30, 6), t.accent());
    k.fill(P::circle(76, 70, 6), t.primary());
}

// Three board columns of cards.
void drawTanuKanban(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Pairs of left edge and height. The columns hang from y 26, so the tallest ends at 26 + 46 =
    // 72, clear of the baseline at 78.
    const std::array<std::array<double, 2>, 3> columns{{{23, 36}, {43, 24}, {63, 46}}};
    for (const auto& [x, height] : columns) {
        k.fill(P::roundedRect(x, 26, 14, height, 4), t.primary());
        // The accent follows the column whose x is exactly 43; change both places together.
        k.fill(P::roundedRect(x + 3, 31, 8, 3, 1.5), x == 43 ? t.onPrimaryAccent() : t.cutout(0.6));
    }
    k.stroke(P().moveTo(22, 78).lineTo(78, 78), t.stroke(), 3);
}

// A stopwatch with its elapsed arc.
void drawTanuTimeTrack(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(45, 18, 10, 8, 3), t.primary());
    k.fill(P::circle(50, 54, 26), t.primary());
    // Starts at twelve o'clock and sweeps pi/2 + pi/3, or 150 degrees, clockwise to five o'clock.
    k.stroke(P().arc(50, 54, 19, -pi / 2, pi / 3), t.cutout(0.5), 3);
    k.stroke(P().moveTo(50, 54).lineTo(50, 39), t.cutout(1), 4);
    k.fill(P::circle(50, 54, 4), t.onPrimaryAccent());
}

// A streak grid of done and pending days.
void drawTanuHabits(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // 2 = done, 1 = today, 0 = pending.
    const std::array<int, 9> days{2, 2, 2, 2, 2, 1, 2, 0, 0};
    // Fills the grid row by row: the remainder gives the column and the integer quotient the row.
    // Index 5 has column 2 and row 1, so today's dot lands at (70, 50).
    for (int i = 0; i < 9; ++i) {
        const double x = 30 + 20 * (i % 3), y = 30 + 20 * (i / 3);
        // The pending ring uses radius 6 because its stroke adds 1.2 outside, which makes 7.2 and
        // nearly matches the filled dots of radius 7.
        if (days[i] == 2)
            k.fill(P::circle(x, y, 7), t.primary());
        else if (days[i] == 1)
            k.fill(P::circle(x, y, 7), t.accent());
        else
            k.stroke(P::circle(x, y, 6), t.stroke(), 2.4);
    }
}

// A journal with a bookmark ribbon.
void drawTanuJournal(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(26, 20, 48, 60, 6), t.primary());
    k.stroke(P().moveTo(36, 20).lineTo(36, 80), t.cutout(1), 2.4);
    // The ribbon hangs from the cover's top edge at y 20, and the point (62, 36), 4 units above
    // the two lower corners, cuts its forked end.
    k.fill(P::polygon({{58, 20}, {66, 20}, {66, 40}, {62, 36}, {58, 40}}), t.onPrimaryAccent());
    k.fill(P::roundedRect(43, 48, 22, 4, 2), t.cutout(0.6));
}

// A clipboard with its clip and lines.
void drawTanuClipboard(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(24, 24, 52, 56, 8), t.primary());
    // Opens 2 units around the clip; it has to follow the board and come before the clip, or it
    // would erase the wrong shape.
    k.gap(P::roundedRect(36, 16, 28, 14, 6));
    // The clip must differ from the board it overlaps: the middle tone does that in white glass,
    // the accent in flat.
    k.fill(P::roundedRect(38, 18, 24, 10, 5), t.isWhiteGlass ? t.mid() : t.accent());
    k.fill(P::roundedRect(33, 40, 34, 4, 2), t.cutout(0.55));
    k.fill(P::roundedRect(33, 50, 34, 4, 2), t.cutout(0.55));
    k.fill(P::roundedRect(33, 60, 22, 4, 2), t.cutout(0.55));
}

// Code brackets around a slash.
void drawTanuSnippets(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The brackets mirror each other about x 50, and the slash runs through the centre (50, 50).
    k.stroke(P().moveTo(36, 30).lineTo(22, 50).lineTo(36, 70), t.primary(), 5);
    k.stroke(P().moveTo(64, 30).lineTo(78, 50).lineTo(64, 70), t.primary(), 5);
    k.stroke(P().moveTo(55, 28).lineTo(45, 72), t.accent(), 4);
}

// A rocket taking off.
void drawTanuLauncher(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The flame's lower control points coincide with its end at (50, 82), which makes it taper to
    // a point. Flame and fins precede the hull so that the hull covers their inner edges.
    k.fill(P().moveTo(44, 62).curveTo(44, 72, 50, 82, 50, 82).curveTo(50, 82, 56, 72, 56, 62).close(), t.accent());
    k.fill(P::polygon({{39, 48}, {27, 66}, {40, 62}}), t.mid());
    k.fill(P::polygon({{61, 48}, {73, 66}, {60, 62}}), t.mid());
    k.fill(P().moveTo(50, 16).curveTo(62, 26, 66, 42, 61, 62).lineTo(39, 62).curveTo(34, 42, 38, 26, 50, 16).close(),
           t.primary());
    k.fill(P::circle(50, 38, 6), t.cutout(0.8));
}

// Two speech bubbles in two languages.
void drawTanuTranslate(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 22, 38, 30, 8), t.mid());
    k.fill(P::polygon({{26, 50}, {24, 60}, {36, 50}}), t.mid());
    // Follows the back bubble and its tail, so that the 2 units around the front bubble are
    // cleared from both. The corner radius grows from 8 to 9.5 to keep the margin about even
    // around the corners.
    k.gap(P::roundedRect(37, 37, 46, 36, 9.5));
    k.fill(P::roundedRect(39, 39, 42, 32, 8), t.primary());
    // The tail begins at y 69, two units inside the bubble's lower edge at 71, so the two fills
    // join without a seam.
    k.fill(P::polygon({{64, 69}, {70, 80}, {72, 69}}), t.primary());
    k.fill(P::roundedRect(47, 49, 26, 3.6, 1.8), t.cutout(0.6));
    k.fill(P::roundedRect(47, 57, 16, 3.6, 1.8), t.onPrimaryAccent());
}

// A dictionary with a large letter A.
void drawTanuDictionary(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(24, 20, 52, 60, 7), t.primary());
    k.fill(P::roundedRect(67, 24, 4, 52, 2), t.cutout(0.5));
    k.stroke(P().moveTo(34, 66).lineTo(45, 34).lineTo(56, 66), t.cutout(1), 4.4);
    // At y 55 the legs' centre lines stand at about x 37.8 and 52.2, so a bar from 39 to 51 ends
    // within their 4.4 wide strokes.
    k.stroke(P().moveTo(39, 55).lineTo(51, 55), t.onPrimaryAccent(), 3.4);
}

// A stack of flash cards.
void drawTanuFlashcards(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(36, 18, 44, 52, 7), t.mid());
    // Clears a margin of 2 units around the front card, so it must come after the back card and
    // before the front one.
    k.gap(P::roundedRect(18, 28, 52, 58, 8.5));
    k.fill(P::roundedRect(20, 30, 48, 54, 7), t.primary());
    k.fill(P::roundedRect(28, 46, 30, 4.4, 2.2), t.cutout(0.6));
    k.fill(P::roundedRect(28, 56, 20, 4.4, 2.2), t.cutout(0.6));
}

// A receipt with a torn edge and its total.
void drawTanuInvoice(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    P receipt;
    receipt.moveTo(28, 18).lineTo(72, 18).lineTo(72, 80);
    // Walks the lower edge from right to left in eight steps of 5.5, which add up to the width of
    // 44. The first point is (69.25, 75) and the last (30.75, 80); even steps go up to 75 and odd
    // ones down to 80. Changing the width means changing the step or the count.
    for (int i = 0; i < 8; ++i)
        receipt.lineTo(72 - 5.5 * i - 2.75, i % 2 == 0 ? 75 : 80);
    receipt.lineTo(28, 80).close();
    k.fill(receipt, t.primary());
    k.fill(P::roundedRect(35, 28, 30, 4, 2), t.cutout(0.55));
    k.fill(P::roundedRect(35, 38, 20, 4, 2), t.cutout(0.55));
    k.fill(P::roundedRect(35, 56, 30, 5, 2.5), t.onPrimaryAccent());
}

// A donut chart of two shares.
void drawTanuBudget(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The shares sweep 3.6 and 1.3 radians of the full 6.28. The openings between them are 0.7 and
    // about 0.68 radians, so moving one end calls for moving its neighbour.
    k.stroke(P().arc(50, 50, 24, -1.2, 2.4), t.primary(), 11);
    k.stroke(P().arc(50, 50, 24, 3.1, 4.4), t.accent(), 11);
    k.fill(P::circle(50, 50, 7), t.mid());
}

// A form with fields and a ticked box.
void drawTanuForms(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(24, 20, 52, 60, 8), t.primary());
    k.fill(P::roundedRect(32, 30, 36, 8, 3), t.cutout(0.5));
    k.fill(P::roundedRect(32, 44, 36, 8, 3), t.cutout(0.5));
    k.fill(P::roundedRect(32, 60, 9, 9, 2.5), t.onPrimaryAccent());
    // Centred on y 64.5, the middle of the box at 60 + 4.5.
    k.fill(P::roundedRect(45, 62.5, 20, 4, 2), t.cutout(0.5));
}

// A whiteboard on legs with a scribble.
void drawTanuWhiteboard(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // The legs start on the board's lower edge, y 24 + 42 = 66, and mirror each other about x 50.
    k.stroke(P().moveTo(34, 66).lineTo(28, 80).moveTo(66, 66).lineTo(72, 80), t.primary(), 3.4);
    k.fill(P::roundedRect(18, 24, 64, 42, 6), t.primary());
    k.stroke(P().moveTo(28, 52).curveTo(34, 34, 40, 34, 44, 46).curveTo(48, 58, 56, 56, 62, 38), t.cutout(0.8), 3.4);
}

// A bulleted outline with an indented level.
void drawTanuOutline(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    // Each bullet is centred on its line: a bar of height 5 starting at 29.5 has its middle at 32.
    // The indented level uses smaller bullets and the middle tone.
    k.fill(P::circle(26, 32, 4.5), t.primary());
    k.fill(P::roundedRect(36, 29.5, 42, 5, 2.5), t.primary());
    k.fill(P::circle(36, 50, 3.5), t.mid());
    k.fill(P::roundedRect(44, 47.5, 32, 5, 2.5), t.mid());
    k.fill(P::circle(36, 68, 3.5), t.mid());
    k.fill(P::roundedRect(44, 65.5, 26, 5, 2.5), t.mid());
}

// A bell with a badge.
void drawTanuReminders(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(50, 72, 5.5), t.primary());
    k.fill(P().moveTo(50, 20)
               .curveTo(62, 20, 68, 30, 68, 42)
               .lineTo(68, 55)
               .lineTo(75, 66)
               .lineTo(25, 66)
               .lineTo(32, 55)
               .lineTo(32, 42)
               .curveTo(32, 30, 38, 20, 50, 20)
               .close(),
           t.primary());
    // Takes a bite out of the bell's shoulder 2.5 units wider than the badge, so it must come
    // after the bell.
    k.gap(P::circle(69, 29, 10));
    k.fill(P::circle(69, 29, 7.5), t.accent());
}

// A calculator with its display and keys.
void drawTanuCalc(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(26, 18, 48, 64, 8), t.primary());
    k.fill(P::roundedRect(32, 24, 36, 14, 3), t.cutout(0.55));
    // The keys keep the display's left and right edges, x 32 and 68, with 6 units between columns
    // and 4 between rows.
    k.fill(P::roundedRect(32, 44, 15, 14, 3.5), t.cutout(0.6));
    k.fill(P::roundedRect(53, 44, 15, 14, 3.5), t.cutout(0.6));
    k.fill(P::roundedRect(32, 62, 15, 14, 3.5), t.cutout(0.6));
    k.fill(P::roundedRect(53, 62, 15, 14, 3.5), t.onPrimaryAccent());
}

// A clock face with twelve ticks.
void drawTanuClock(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(50, 50, 30), t.primary());
    P ticks;
    for (int i = 0; i < 12; ++i) {
        // Every third tick starts at radius 20 and the others at 23, while all end at 25.5, so the
        // quarter ticks are 5.5 long and the rest 2.5. The second tick, at 30 degrees, starts near
        // (69.9, 61.5).
        const double a = i * pi / 6, inner = i % 3 == 0 ? 20 : 23;
        ticks.moveTo(50 + inner * std::cos(a), 50 + inner * std::sin(a))
            .lineTo(50 + 25.5 * std::cos(a), 50 + 25.5 * std::sin(a));
    }
    k.stroke(ticks, t.cutout(0.7), 2.4);
    // Both hands form one line bent at the centre, the upright one 18 units long and the other
    // about 13.9.
    k.stroke(P().moveTo(50, 32).lineTo(50, 50).lineTo(62, 57), t.cutout(1), 3.6);
    k.fill(P::circle(50, 50, 3.5), t.onPrimaryAccent());
}

// A sun behind a cloud.
void drawTanuWeather(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(40, 38, 15), t.accent());
    const P cloud = TanuEmblemPaths::cloud();
    // The cloud has no simple larger twin to use as a gap, so its outline is stroked instead. A
    // width of 5 clears 2.5 units outside; the inner half is covered by the fill that follows.
    k.strokeGap(cloud, 5);
    k.fill(cloud, t.primary());
}

// Two people in a call.
void drawTanuMeet(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::circle(62, 34, 9), t.mid());
    k.fill(P().moveTo(46, 64).curveTo(46, 53, 53, 47, 62, 47).curveTo(71, 47, 78, 53, 78, 64).close(), t.mid());
    // Kept in a variable because the gap and the fill must use exactly the same outline.
    const P body = P().moveTo(22, 80).curveTo(22, 67, 30, 59, 40, 59).curveTo(50, 59, 58, 67, 58, 80).close();
    k.gap(P::circle(40, 43, 12));
    // Half of the width 4 falls outside the body, which matches the 2 unit margin around the head.
    // Both gaps come after the person behind and before the front fills.
    k.strokeGap(body, 4);
    k.fill(P::circle(40, 43, 10), t.primary());
    k.fill(body, t.primary());
}

// A chat bubble with a typing indicator.
void drawTanuChat(GraphicsContext& c, const Tone& t)
{
    const TanuFlatCanvas k(c, t);
    k.fill(P::roundedRect(20, 24, 60, 42, 12), t.primary());
    // The tail starts at about y 64, above the bubble's lower edge at 66, so the two fills merge.
    k.fill(P::polygon({{32, 64}, {27, 78}, {46, 65}}), t.primary());
    k.fill(P::circle(36, 45, 4), t.cutout(1));
    k.fill(P::circle(50, 45, 4), t.cutout(1));
    k.fill(P::circle(64, 45, 4), t.onPrimaryAccent());
}

using Routine = void (*)(GraphicsContext&, const Tone&);

// In identity order, positions 0–34.
constexpr std::array<Routine, 35> routines{
    drawTanuTask,      drawNoteWeave,    drawLedgerly,     drawPaperWing,      drawInkHaven,       drawMindLoom,
    drawTanuFocus,     drawTanuCalendar, drawTanuMail,     drawTanuContacts,   drawTanuSheets,     drawTanuSlides,
    drawTanuWrite,     drawTanuMindMap,  drawTanuKanban,   drawTanuTimeTrack,  drawTanuHabits,     drawTanuJournal,
    drawTanuClipboard, drawTanuSnippets, drawTanuLauncher, drawTanuTranslate,  drawTanuDictionary, drawTanuFlashcards,
    drawTanuInvoice,   drawTanuBudget,   drawTanuForms,    drawTanuWhiteboard, drawTanuOutline,    drawTanuReminders,
    drawTanuCalc,      drawTanuClock,    drawTanuWeather,  drawTanuMeet,       drawTanuChat,
};
// Ties the table's length to the identity list, so a missing or extra entry fails to compile. It
// does not check the order: two swapped entries would still build and draw each other's emblem.
static_assert(TanuAppIdentity::tanuChat == routines.size() - 1);

} // namespace

// Looks up the routine by position, so position 8 calls the mail emblem. The false result lets a
// caller turn to another family, as nothing has been drawn by then.
bool TanuEmblemArtworkProductivity::draw(TanuAppIdentity app, GraphicsContext& context, const TanuEmblemTone& tone)
{
    // As an unsigned index the position needs one upper bound test; a negative value would become
    // huge and be refused as well.
    const auto position = static_cast<size_t>(app.position());
    if (position >= routines.size())
        return false;
    // The array access does no range check of its own and relies on the test above.
    routines[position](context, tone);
    return true;
}

} // namespace tanu::kit
