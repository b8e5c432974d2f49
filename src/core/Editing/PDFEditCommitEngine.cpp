/*
 * Turns edit items into page drawing and rewrites PDF bytes with that drawing laid over the pages.
 * Both byte-level operations take the same path: openForRebuild opens and checks the data, then
 * rebuildWithOverlays calls back once it has a context for a wanted page and finally writes the
 * new bytes. The per-item drawing routine scales page fractions to points, drops geometry that is
 * too large or not finite, and restores the graphics state on leaving. The remaining operations
 * change a document the caller has already opened, so they return no bytes. No state is held
 * between calls.
 */
#include "core/Editing/PDFEditCommitEngine.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/image/Image.h"
#include "platform/image/ImageError.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfPageOverlay.h"
#include "platform/text/Font.h"
#include "platform/text/TextFrame.h"
#include "platform/text/TextLine.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <memory>

namespace tanu::core {

using platform::GraphicsContext;
using platform::GraphicsStateGuard;
using platform::PdfDocument;
using platform::Point;
using platform::Rect;
using platform::Rgba;
using platform::Size;

namespace {

constexpr double pi = 3.14159265358979323846;

// A coordinate or size in points that a drawing surface can take.
bool drawable(double v)
{
    // Infinities and NaN fail here, as does anything beyond a million points either side of zero;
    // zero and negative values pass.
    return std::isfinite(v) && std::fabs(v) <= 1e6;
}
bool drawable(Point p)
{
    return drawable(p.x) && drawable(p.y);
}

// A fill colour counts when it is present and not all but transparent.
bool fillCounts(const std::optional<PDFEditColor>& color)
{
    // The presence test comes first so that an absent colour is never dereferenced. An alpha of
    // exactly 0.01 does not count.
    return color && color->alpha > 0.01;
}

// The face for a base name and style: the Times and Courier families by their
// exact names, Helvetica for everything else.
std::string resolvedFontName(const std::string& base, bool bold, bool italic)
{
    // The comparison is exact and case-sensitive, so "times" or "Times-Bold" as a base name ends
    // up in the Helvetica branch. The style comes from the two flags alone.
    if (base == "Times-Roman" || base == "Times") {
        // The combined style has to be tested before bold and italic, or a bold italic item would
        // stop at the bold face.
        if (bold && italic)
            return "Times-BoldItalic";
        if (bold)
            return "Times-Bold";
        if (italic)
            return "Times-Italic";
        return "Times-Roman";
    }
    if (base == "Courier") {
        if (bold && italic)
            return "Courier-BoldOblique";
        if (bold)
            return "Courier-Bold";
        if (italic)
            return "Courier-Oblique";
        return "Courier";
    }
    if (bold && italic)
        return "Helvetica-BoldOblique";
    if (bold)
        return "Helvetica-Bold";
    if (italic)
        return "Helvetica-Oblique";
    return "Helvetica";
}

void fillRoundedRect(GraphicsContext& ctx, const Rect& rect, double radius, Rgba color)
{
    // Callers pass colours with their own alpha, as the faint stamp tint does. The radius serves
    // both axes, so the corners are circular.
    ctx.setFillColor(color);
    ctx.beginPath();
    ctx.addRoundedRect(rect, radius, radius);
    ctx.fillPath();
}

void strokeRoundedRect(GraphicsContext& ctx, const Rect& rect, double radius, Rgba color, double width)
{
    ctx.setStrokeColor(color);
    ctx.setLineWidth(width);
    ctx.beginPath();
    ctx.addRoundedRect(rect, radius, radius);
    ctx.strokePath();
}

// Text laid out in R inset by (dx, dy), from the top, wrapping at the width.
void drawTextBox(GraphicsContext& ctx, const std::string& text, const Rect& r, double dx, double dy,
                 const std::string& faceName, double fontSize, Rgba color)
{
    Rect t = r.insetBy(dx, dy);
    // Written as negated comparisons so that a NaN size is refused too. A text item insets by 4 on
    // the left and right, so a box 10 points wide leaves 2 and draws no text.
    if (!(t.width > 2) || !(t.height > 2) || text.empty())
        return;
    platform::TextFrame frame(text, platform::Font(faceName, fontSize), color, t);
    frame.draw(ctx);
}

// One line whose typographic bounds are centred on `center`.
void drawCenteredLine(GraphicsContext& ctx, const std::string& text, const std::string& faceName, double fontSize,
                      Rgba color, Point center)
{
    platform::TextLine line(text, platform::Font(faceName, fontSize), color);
    if (!line.isValid())
        return;
    Rect b = line.typographicBounds();
    // The bounds need not start at the drawing origin, so their own offset is taken off as well.
    // With b.y = -2, b.height = 12 and center.y = 0 the line is drawn at y = -4, and its bounds
    // then run from -6 to 6.
    line.draw(ctx, {center.x - b.width / 2 - b.x, center.y - b.height / 2 - b.y});
}

// Through p0, the midpoints between successive inner points and the last
// point, with the inner points as quadratic control points.
void strokeSmoothedPath(GraphicsContext& ctx, const std::vector<Point>& p)
{
    // A single point has no direction to stroke, and p[0] below needs a non-empty list.
    if (p.size() < 2)
        return;
    ctx.beginPath();
    ctx.moveTo(p[0]);
    if (p.size() == 2) {
        ctx.lineTo(p[1]);
    } else {
        // For (0,0), (10,10), (20,0) there is one curve, with control point (10,10) and end point
        // (15,5), and then a straight piece to (20,0). Ending curves at midpoints makes
        // neighbouring curves share a tangent, so the joins show no corner.
        for (size_t i = 1; i + 1 < p.size(); ++i)
            ctx.quadCurveTo(p[i], {(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2});
        ctx.lineTo(p.back());
    }
    ctx.strokePath();
}

// Scales by the tighter of the two ratios and centres the result. A 200 × 100 image in a 100 × 100
// box gets s = 0.5 and becomes 100 × 50, with 25 points free above and below. Small images are
// enlarged in the same way.
Rect aspectFitRect(Size image, const Rect& r)
{
    // An empty image or box would lead to a division by zero or a meaningless scale, so the box is
    // returned as it is.
    if (!(image.width > 0 && image.height > 0 && r.width > 0 && r.height > 0))
        return r;
    double s = std::min(r.width / image.width, r.height / image.height);
    return {r.midX() - image.width * s / 2, r.midY() - image.height * s / 2, image.width * s, image.height * s};
}

// Today as "dd.MM.yyyy" in the local time zone.
std::string currentDateText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0 and tm_year from 1900, hence the two additions.
    return fmt::format("{:02}.{:02}.{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

void drawRubberStamp(const PDFEditItem& item, const Rect& r, GraphicsContext& ctx)
{
    GraphicsStateGuard guard(ctx);
    // Moving the origin to the middle of the box first makes the tilt turn about that middle. From
    // here on coordinates are relative to it, which is why the box below starts at minus half its
    // size and text is placed around {0, 0}.
    ctx.translate(r.midX(), r.midY());
    // Radians, about 5 degrees; negative means clockwise with y pointing up.
    ctx.rotate(-0.09);
    Rect b{-r.width / 2, -r.height / 2, r.width, r.height};
    Rgba c = item.strokeColor.rgba();

    // The tint goes down first so that the two frames and the text lie on top of it.
    fillRoundedRect(ctx, b, 6, c.withAlpha(0.08));
    strokeRoundedRect(ctx, b, 6, c, 2.4);
    strokeRoundedRect(ctx, b.insetBy(3.5, 3.5), 4, c, 0.9);

    // Locale-independent upper-casing: Turkish i and ı both become I.
    std::string word = platform::unicode::trimmed(item.text).empty() ? std::string("APPROVED")
                                                                     : platform::unicode::uppercased(item.text);
    // The word is smaller when a date has to share the height. A 50 point high stamp gives 17 with
    // a date and 23 without; the result stays between 9 and 26, so a 100 point high stamp without
    // a date gets 26, not 46.
    double size = std::min(std::max((item.includeDate ? 0.34 : 0.46) * r.height, 9.0), 26.0);
    // With a date the word moves up from the middle to leave room below. At a height of 50 its
    // centre is 6 points above the middle and the date's centre is 11 points below it.
    drawCenteredLine(ctx, word, "Helvetica-Bold", size, c, {0, item.includeDate ? 0.12 * r.height : 0.0});
    if (item.includeDate)
        drawCenteredLine(ctx, currentDateText(), "Helvetica", std::max(0.54 * size, 7.5), c, {0, -0.22 * r.height});
}

void drawArrow(const PDFEditItem& item, const Rect& r, Size page, GraphicsContext& ctx)
{
    // End points are fractions of the whole page, not of the item's box. Each one that is absent
    // falls back to a box corner: lower left for the start, upper right for the tip.
    Point s = item.startPoint ? Point{item.startPoint->x * page.width, item.startPoint->y * page.height}
                              : Point{r.minX(), r.minY()};
    Point e = item.endPoint ? Point{item.endPoint->x * page.width, item.endPoint->y * page.height}
                            : Point{r.maxX(), r.maxY()};
    double length = std::hypot(e.x - s.x, e.y - s.y);
    // The check in draw() covers the box but not these two points, so they are tested here. An
    // arrow of one point or less has no usable direction and is left out.
    if (!drawable(s) || !drawable(e) || !(length > 1))
        return;
    double theta = std::atan2(e.y - s.y, e.x - s.x);
    // The head grows with the line width but takes at most 45 percent of the arrow. A width of 2
    // gives 9, raised to 10; on an arrow 10 points long that is cut to 4.5.
    double head = std::min(std::max(4.5 * item.lineWidth, 10.0), 0.45 * length);
    Rgba color = item.strokeColor.rgba();

    ctx.setStrokeColor(color);
    ctx.setLineWidth(item.lineWidth);
    ctx.setLineCap(platform::LineCap::round);
    ctx.beginPath();
    ctx.moveTo(s);
    // The shaft stops short of the tip so that its round, wide end does not show past the point.
    // The back edge of the head lies about 0.89 head lengths from the tip, so a shaft ending at
    // 0.65 still meets the filled triangle.
    ctx.lineTo({e.x - 0.65 * head * std::cos(theta), e.y - 0.65 * head * std::sin(theta)});
    ctx.strokePath();

    // About 27.7 degrees to either side of the shaft, so the head opens by roughly 55 degrees.
    const double spread = pi / 6.5;
    ctx.setFillColor(color);
    ctx.beginPath();
    ctx.moveTo(e);
    ctx.lineTo({e.x - head * std::cos(theta - spread), e.y - head * std::sin(theta - spread)});
    ctx.lineTo({e.x - head * std::cos(theta + spread), e.y - head * std::sin(theta + spread)});
    ctx.closePath();
    ctx.fillPath();
}

// JPEG bytes stay JPEG in a written PDF; other images are decoded to pixels.
platform::Image decodedImage(const platform::Bytes& bytes)
{
    try {
        // Trying JPEG first is what keeps the original bytes; a refusal is expected for other
        // formats and leads to decode(). An error from decode() itself passes on to drawImage,
        // which handles it.
        return platform::Image::fromJpeg(bytes);
    } catch (const platform::ImageError&) {
        return platform::Image::decode(bytes);
    }
}

void drawImage(const PDFEditItem& item, const Rect& r, GraphicsContext& ctx)
{
    if (!item.imageData)
        return;
    try {
        platform::Image image = decodedImage(**item.imageData);
        // Pixel counts serve here for the aspect ratio; the size on the page comes from the item's
        // box.
        Rect target = aspectFitRect({static_cast<double>(image.width()), static_cast<double>(image.height())}, r);
        ctx.drawImage(image.surface(), target);
    } catch (const platform::ImageError&) {
        // Not an image the platform reads: nothing is drawn.
    }
}

} // namespace

// The scaled box r is the common input of the drawing helpers. The checks run before any state is
// touched, and the guard undoes what the chosen case sets, so items drawn one after another do not
// affect each other.
void PDFEditCommitEngine::draw(const PDFEditItem& item, GraphicsContext& ctx, Size pageSize)
{
    const Rect& n = item.normalizedRect;
    // On a 612 × 792 page a normalized x of 0.5 and width of 0.25 become 306 and 153 points.
    // Values outside 0 to 1 are not clamped, so a box may reach past the page.
    const Rect r{n.x * pageSize.width, n.y * pageSize.height, n.width * pageSize.width, n.height * pageSize.height};
    // Decoded items keep their values as given; geometry no page can hold
    // would put the context in an error state and lose the items after it.
    if (!drawable(r.x) || !drawable(r.y) || !drawable(r.width) || !drawable(r.height) || !drawable(item.lineWidth) ||
        !drawable(item.fontSize))
        return;

    GraphicsStateGuard guard(ctx);
    // Set before the switch so that the opacity holds for whichever kind is drawn.
    ctx.setAlpha(item.opacity);

    switch (item.kind) {
    case PDFEditItemKind::text:
        if (fillCounts(item.fillColor))
            fillRoundedRect(ctx, r, 4, item.fillColor->rgba());
        drawTextBox(ctx, item.text, r, 4, 3, resolvedFontName(item.fontName, item.isBold, item.isItalic), item.fontSize,
                    item.strokeColor.rgba());
        break;
    case PDFEditItemKind::whiteout:
        // Without a colour the cover is opaque white. Unlike the other fills this one is not
        // tested with fillCounts, so a given colour is used whatever its alpha.
        ctx.setFillColor(item.fillColor ? item.fillColor->rgba() : Rgba{1, 1, 1, 1});
        ctx.fillRect(r);
        // Trimming only decides whether there is anything to write; the text is drawn with its own
        // spaces and line breaks.
        if (!platform::unicode::trimmed(item.text).empty())
            drawTextBox(ctx, item.text, r, 3, 2, resolvedFontName(item.fontName, item.isBold, item.isItalic),
                        item.fontSize, item.strokeColor.rgba());
        break;
    case PDFEditItemKind::highlight:
        // Multiply darkens what lies below, so dark text stays readable under the colour. The
        // guard above ends the mode together with this item.
        ctx.setBlendMode(platform::BlendMode::multiply);
        fillRoundedRect(ctx, r, 3, (item.fillColor ? *item.fillColor : item.strokeColor).rgba());
        break;
    case PDFEditItemKind::ink:
    case PDFEditItemKind::signature: {
        const bool signature = item.kind == PDFEditItemKind::signature;
        ctx.setStrokeColor(item.strokeColor.rgba());
        // A signature is never thinner than 1.2 points, while ink takes its width as given.
        ctx.setLineWidth(signature ? std::max(item.lineWidth, 1.2) : item.lineWidth);
        ctx.setLineCap(platform::LineCap::round);
        ctx.setLineJoin(platform::LineJoin::round);
        for (const auto& stroke : item.strokes) {
            // A stroke with fewer than two points is skipped, and the item's other strokes are
            // still drawn.
            if (stroke.size() < 2)
                continue;
            // An x of 0.5 becomes 306 for ink on a 612 point wide page, but 200 for a signature
            // whose box starts at 100 and is 200 wide. Moving or resizing the box therefore
            // carries a signature along and leaves ink where it is.
            std::vector<Point> points;
            points.reserve(stroke.size());
            // Ink points are fractions of the whole page, signature points of the item's box.
            for (const auto& p : stroke)
                points.push_back(signature ? Point{r.minX() + p.x * r.width, r.minY() + p.y * r.height}
                                           : Point{p.x * pageSize.width, p.y * pageSize.height});
            // One coordinate out of range drops the whole stroke, since a path cannot be continued
            // sensibly across it.
            if (std::all_of(points.begin(), points.end(), [](Point p) { return drawable(p); }))
                strokeSmoothedPath(ctx, points);
        }
        break;
    }
    case PDFEditItemKind::rectangle:
    case PDFEditItemKind::ellipse: {
        const bool ellipse = item.kind == PDFEditItemKind::ellipse;
        // The fill comes before the outline, which would otherwise lose the inner half of its
        // width beneath it.
        if (fillCounts(item.fillColor)) {
            ctx.setFillColor(item.fillColor->rgba());
            ellipse ? ctx.fillEllipse(r) : ctx.fillRect(r);
        }
        ctx.setStrokeColor(item.strokeColor.rgba());
        ctx.setLineWidth(item.lineWidth);
        ellipse ? ctx.strokeEllipse(r) : ctx.strokeRect(r);
        break;
    }
    case PDFEditItemKind::arrow:
        drawArrow(item, r, pageSize, ctx);
        break;
    case PDFEditItemKind::note: {
        Rgba paper = item.fillColor ? item.fillColor->rgba() : Rgba{1, 0.95, 0.66, 0.96};
        fillRoundedRect(ctx, r, 6, paper);
        strokeRoundedRect(ctx, r, 6, {0.85, 0.64, 0.12, 1}, 1.2);
        // The two branches differ in value category, so the result is a temporary copy; binding it
        // to a const reference keeps it alive to the end of this case.
        const std::string& noteText = platform::unicode::trimmed(item.text).empty() ? std::string("Note") : item.text;
        // Notes ignore the item's font, style and stroke colour, and cap the size at 12 points.
        drawTextBox(ctx, noteText, r, 6, 5, "Helvetica", std::min(item.fontSize, 12.0), PDFEditColor::black.rgba());
        break;
    }
    case PDFEditItemKind::stamp:
        drawRubberStamp(item, r, ctx);
        break;
    case PDFEditItemKind::image:
        drawImage(item, r, ctx);
        break;
    }
}

// ---------------------------------------------------------------------------
// Rebuilt documents

namespace {

// Opens `data` for a rebuild, with the checks every rebuilding operation makes first.
std::unique_ptr<PdfDocument> openForRebuild(const platform::Bytes& data)
{
    std::unique_ptr<PdfDocument> document = PdfDocument::open(data);
    // A null result means the data could not be opened, and it must be caught before the
    // dereference below.
    if (!document)
        throw VORUdovarError::failedToLoadDocument("PDF");
    requireUnlockedWithPages(*document);
    return document;
}

// The document information a rebuilt file carries: the four editable fields
// that are not empty, nothing else.
std::vector<std::pair<std::string, std::string>> auxiliaryMetadataInfo(const PdfDocument& document)
{
    PDFDocumentMetadata metadata = PDFEditCommitEngine::readMetadata(document);
    std::vector<std::pair<std::string, std::string>> entries;
    // The list holds pointers into `metadata`, which avoids copying the texts and requires that
    // local to outlive the loop.
    for (const auto& [key, value] : {std::pair{platform::PdfInfoKey::title, &metadata.title},
                                     std::pair{platform::PdfInfoKey::author, &metadata.author},
                                     std::pair{platform::PdfInfoKey::subject, &metadata.subject},
                                     std::pair{platform::PdfInfoKey::keywords, &metadata.keywords}})
        if (!value->empty())
            entries.emplace_back(key, *value);
    return entries;
}

// Draws `drawPage` over every page for which `wantsPage` holds, on top of the
// page's content, in the page's upright space; keeps the document's outline,
// annotations, links and form fields; leaves only the four editable
// information fields. Returns the new file's bytes.
platform::Bytes rebuildWithOverlays(PdfDocument& document, const std::function<bool(int)>& wantsPage,
                                    const std::function<void(int, GraphicsContext&, Size)>& drawPage)
{
    // Has to be read before clearInfo() below, which would leave nothing to carry over. The
    // document is changed in place, so callers pass one opened just for the rebuild.
    auto info = auxiliaryMetadataInfo(document);
    try {
        platform::overlayPages(document, wantsPage, drawPage);

        document.clearInfo();
        // XMP metadata is a second place where a PDF keeps such information, so clearing the
        // information entries alone would leave old values behind.
        document.removeXmpMetadata();
        for (const auto& [key, value] : info)
            document.setInfo(key, value);
        return document.bytes(platform::PdfWriteOptions::decrypted());
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    } catch (const platform::PdfContentLimitError&) {
        // Handlers are tried in order, so this one must stand before the PdfError handler for the
        // content limit error to reach the caller under its own type.
        throw;
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

// Absent and blank texts both become nullopt, so callers need a single test. Otherwise the trimmed
// text is returned: "  Draft " gives "Draft".
std::optional<std::string> trimmedText(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    std::string t = platform::unicode::trimmed(*text);
    if (t.empty())
        return std::nullopt;
    return t;
}

} // namespace

PDFEditCommitResult PDFEditCommitEngine::commit(const platform::Bytes& data, const std::vector<PDFEditItem>& items)
{
    // Opening comes before the test for an empty list, so unreadable, locked or empty documents
    // throw even when there is nothing to draw.
    std::unique_ptr<PdfDocument> document = openForRebuild(data);
    if (items.empty())
        return {data, {}};

    const int pageCount = document->pageCount();
    // Holds pointers into `items`, which stays alive for the whole call. Appending in list order
    // is what puts later items on top of earlier ones.
    std::map<int, std::vector<const PDFEditItem*>> byPage;
    PDFEditCommitResult result;
    for (const PDFEditItem& item : items) {
        // In a document of 3 pages the indices -1 and 3 are both reported as undrawn. The test
        // also bounds the value before it is narrowed to int.
        if (item.pageIndex < 0 || item.pageIndex >= pageCount)
            result.undrawnItemIDs.push_back(item.id());
        else
            byPage[static_cast<int>(item.pageIndex)].push_back(&item);
    }
    result.data = rebuildWithOverlays(
        *document, [&](int page) { return byPage.count(page) > 0; },
        [&](int page, GraphicsContext& ctx, Size size) {
            // operator[] would add an empty entry for an unknown page, but the predicate above
            // limits drawing to pages that have one.
            for (const PDFEditItem* item : byPage[page])
                draw(*item, ctx, size);
        });
    return result;
}

platform::Bytes PDFEditCommitEngine::applyPageStamps(const platform::Bytes& data,
                                                     const std::optional<std::string>& watermarkText,
                                                     double watermarkOpacity,
                                                     const std::optional<std::string>& headerText,
                                                     const std::optional<std::string>& footerText, bool addPageNumbers)
{
    std::unique_ptr<PdfDocument> document = openForRebuild(data);
    const std::optional<std::string> watermark = trimmedText(watermarkText);
    const std::optional<std::string> header = trimmedText(headerText);
    const std::optional<std::string> footer = trimmedText(footerText);
    // At most 0.75, then at least 0.04 (not a number ends at 0.04).
    const double alpha = std::isnan(watermarkOpacity) ? 0.04 : std::max(std::min(watermarkOpacity, 0.75), 0.04);
    const int pageCount = document->pageCount();
    // With nothing to stamp no page is wanted, yet the document is still rewritten and its
    // information reduced to the four fields.
    const bool anything = watermark || header || footer || addPageNumbers;
    const Rgba lineColor{0.35, 0.35, 0.38, 0.9};

    return rebuildWithOverlays(
        *document, [&](int) { return anything; },
        [&](int index, GraphicsContext& ctx, Size size) {
            if (watermark) {
                // Limits the opacity, the shift and the rotation to the watermark; the header and
                // footer below rely on the plain page space.
                GraphicsStateGuard guard(ctx);
                ctx.setAlpha(alpha);
                ctx.translate(size.width / 2, size.height / 2);
                // 36 degrees counter-clockwise about the page centre, which the translation has
                // just made the origin.
                ctx.rotate(pi / 5);
                // The size follows the page width within 24 to 72 points: a width of 612 gives
                // about 55, 200 gives 24 and 1000 gives 72.
                drawCenteredLine(ctx, *watermark, "Helvetica-Bold", std::min(std::max(0.09 * size.width, 24.0), 72.0),
                                 {0.45, 0.45, 0.5, 1}, {0, 0});
            }
            if (header)
                drawCenteredLine(ctx, *header, "Helvetica", 9.5, lineColor, {size.width / 2, size.height - 22});
            // Footer and page number share one centred line. For the footer "Draft" on the first
            // of 3 pages it reads "Draft  ·  1 / 3"; with one of them missing, the separator goes
            // too.
            std::vector<std::string> parts;
            if (footer)
                parts.push_back(*footer);
            if (addPageNumbers)
                parts.push_back(fmt::format("{} / {}", index + 1, pageCount));
            if (!parts.empty())
                drawCenteredLine(ctx, fmt::format("{}", fmt::join(parts, "  \u00B7  ")), "Helvetica", 9.5, lineColor,
                                 {size.width / 2, 18});
        });
}

// ---------------------------------------------------------------------------
// Pages and document information, in place

void PDFEditCommitEngine::insertBlankPage(PdfDocument& document, long long index, Size size)
{
    if (document.isLocked())
        throw VORUdovarError::documentLocked();
    const int count = document.pageCount();
    // A side that is not finite becomes 72, and smaller ones are raised to it: 10 × 500 gives a
    // page of 72 × 500.
    auto side = [](double v) { return std::isfinite(v) ? std::max(v, 72.0) : 72.0; };
    std::unique_ptr<PdfDocument> blank;
    try {
        // The new page is made by writing a one-page PDF in memory and opening it again, because
        // insertPage takes a page of an existing document. `blank` is declared outside the block
        // so that this document still exists at the insertion.
        std::unique_ptr<platform::PdfContext> context = PDFRenderingUtilities::makePDFDataContext();
        context->beginPage({0, 0, side(size.width), side(size.height)});
        context->context().setFillColor({1, 1, 1, 1});
        context->context().fillAll();
        blank = PdfDocument::open(context->close());
    } catch (const platform::GraphicsError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    // Folds a failed open and a missing page into one empty value, so a single test covers both.
    std::optional<platform::PdfPage> page = blank ? blank->page(0) : std::nullopt;
    if (!page)
        throw VORUdovarError::failedToCreatePDFContext();
    // Clamped while still a long long, so that a huge index cannot wrap when narrowed to int. With
    // 10 pages, -5 becomes 0 and 99 becomes 10, which appends.
    const long long at = std::clamp<long long>(index, 0, count);
    try {
        document.insertPage(*page, static_cast<int>(at));
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

void PDFEditCommitEngine::duplicatePage(PdfDocument& document, long long index)
{
    if (document.isLocked())
        throw VORUdovarError::documentLocked();
    const int count = document.pageCount();
    // Unlike insertBlankPage, a wrong index is an error and not clamped, as there would be no page
    // to copy.
    if (index < 0 || index >= count)
        throw VORUdovarError::invalidPageIndex(index, count);
    std::optional<platform::PdfPage> page = document.page(static_cast<int>(index));
    if (!page)
        throw VORUdovarError::invalidPageIndex(index, count);
    try {
        // The copy gets annotations (and form fields) of its own, as a copied page should.
        document.insertPage(*page, static_cast<int>(index) + 1);
    } catch (const platform::PdfError&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

PDFDocumentMetadata PDFEditCommitEngine::readMetadata(const PdfDocument& document)
{
    // A locked document has no readable information: every field reads empty.
    if (document.isLocked())
        return {};
    // A missing entry reads as an empty text, so callers cannot tell it from one that is present
    // but empty.
    auto field = [&](const char* key) { return document.info(key).value_or(std::string()); };
    // The fields are filled by position and are all texts, so a changed order here would compile
    // and silently mix them up.
    return {field(platform::PdfInfoKey::title), field(platform::PdfInfoKey::author),
            field(platform::PdfInfoKey::subject), field(platform::PdfInfoKey::keywords)};
}

void PDFEditCommitEngine::updateMetadata(PdfDocument& document, const PDFDocumentMetadata& metadata)
{
    // A locked document is left alone without an error, in contrast to the page operations above,
    // which throw.
    if (document.isLocked())
        return;
    document.setInfo(platform::PdfInfoKey::title, metadata.title);
    document.setInfo(platform::PdfInfoKey::author, metadata.author);
    document.setInfo(platform::PdfInfoKey::subject, metadata.subject);
    // Keywords are stored as one text, the trimmed non-empty items joined with ", ".
    std::vector<std::string> keywords;
    size_t start = 0;
    const std::string& text = metadata.keywords;
    // The comparison includes the end so that the piece after the last comma is visited too; start
    // then becomes size + 1 and ends the loop. For "a, b,," the pieces are "a", " b", "" and "",
    // which are stored as "a, b".
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string piece = platform::unicode::trimmed(std::string_view(text).substr(start, comma - start));
        if (!piece.empty())
            keywords.push_back(std::move(piece));
        start = comma + 1;
    }
    document.setInfo(platform::PdfInfoKey::keywords, fmt::format("{}", fmt::join(keywords, ", ")));
}

} // namespace tanu::core
