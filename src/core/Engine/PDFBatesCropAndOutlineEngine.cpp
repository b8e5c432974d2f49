/*
 * Stamps Bates numbers on pages and crops pages by percentages of their size. Each operation has
 * two forms: one works on a copy of the caller's document and returns bytes, the other changes the
 * given document directly, and the first is built on the second. Both require an unlocked document
 * with pages and end by removing the document information. Positions are worked out in upright
 * page space; cropping then converts them to the page's own space, while stamping leaves that to
 * the overlay.
 */
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"
#include "core/Engine/PDFDocumentRequirements.h"

#include "core/Engine/PDFPageRangeParser.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfPageOverlay.h"
#include "platform/text/TextLine.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <memory>
#include <set>

namespace tanu::core {

namespace {

// The edited document without the source's document information.
void withoutInformation(platform::PdfDocument& document)
{
    // Clears both the information entries and the XMP metadata, as the same facts can stand in
    // either. A failure may come after the first step, so the document can be left partly cleared
    // when this throws.
    try {
        document.clearInfo();
        document.removeXmpMetadata();
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

// Bytes of the edited copy, with no document information of the source.
std::vector<uint8_t> finish(platform::PdfDocument& copy)
{
    withoutInformation(copy);
    try {
        return copy.bytes(platform::PdfWriteOptions::decrypted());
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
}

std::unique_ptr<platform::PdfDocument> editableCopy(const platform::PdfDocument& document)
{
    // Checked before copying, so a locked or empty document gives its own error and not the
    // general one for a failed copy.
    requireUnlockedWithPages(document);
    auto copy = document.copy();
    if (!copy)
        throw VORUdovarError::failedToCreatePDFContext();
    return copy;
}

} // namespace

std::vector<uint8_t> PDFBatesCropAndOutlineEngine::applyBatesNumbering(const platform::PdfDocument& document,
                                                                       const PDFBatesConfig& config)
{
    auto copy = editableCopy(document);
    applyBatesNumberingInPlace(*copy, config);
    return finish(*copy);
}

void PDFBatesCropAndOutlineEngine::applyBatesNumberingInPlace(platform::PdfDocument& document,
                                                              const PDFBatesConfig& config)
{
    // Repeated here because this form can also be called directly, without editableCopy.
    requireUnlockedWithPages(document);

    // The stamps are drawn into one overlay PDF (the font is stored once) and
    // laid over the pages, so everything else of the pages stays.
    const platform::Font font("Helvetica-Bold", config.fontSize);
    const platform::Rgba color{0.14, 0.14, 0.18, 0.92};
    const double m = config.marginPt;
    try {
        platform::overlayPages(
            document, [](int) { return true; },
            [&](int index, platform::GraphicsContext& context, platform::Size size) {
                const double w = size.width, h = size.height;
                platform::TextLine line(config.formattedStamp(index), font, color);
                // Measures the drawn glyph shapes, not the typographic box, so the right and top
                // margins are reckoned from the size of the visible ink.
                platform::Rect bounds = line.glyphPathBounds();
                const double bw = bounds.width, bh = bounds.height;
                // Starts at the bottom left corner, so the origin has a defined value even if no
                // case matches.
                platform::Point origin{m, m};
                switch (config.position) {
                case PDFBatesPosition::bottomRight:
                    // With w = 612, m = 36 and bw = 100 the stamp starts at 476. At bw = 600 the
                    // sum is -24, and max() keeps the start at 36, so an overlong stamp loses its
                    // end and not its beginning.
                    origin = {std::max(m, w - m - bw), m};
                    break;
                case PDFBatesPosition::bottomLeft:
                    origin = {m, m};
                    break;
                case PDFBatesPosition::topRight:
                    // The same rule applies upwards: h = 792, m = 36 and bh = 10 give 746.
                    origin = {std::max(m, w - m - bw), std::max(m, h - m - bh)};
                    break;
                case PDFBatesPosition::topLeft:
                    origin = {m, std::max(m, h - m - bh)};
                    break;
                }
                line.draw(context, origin);
            });
    } catch (const VORUdovarError&) {
        // This handler and the next stand before the general one, so these two errors reach the
        // caller unchanged.
        throw;
    } catch (const platform::PdfContentLimitError&) {
        throw;
    } catch (const std::exception&) {
        throw VORUdovarError::failedToCreatePDFContext();
    }
    withoutInformation(document);
}

std::vector<uint8_t> PDFBatesCropAndOutlineEngine::cropPages(const platform::PdfDocument& document,
                                                             const PDFCropMargins& margins,
                                                             const std::optional<std::string>& rangeExpression)
{
    auto copy = editableCopy(document);
    // The work is done on the copy, so an error, for instance from the range, leaves the caller's
    // document as it was.
    cropPagesInPlace(*copy, margins, rangeExpression);
    return finish(*copy);
}

void PDFBatesCropAndOutlineEngine::cropPagesInPlace(platform::PdfDocument& document, const PDFCropMargins& margins,
                                                    const std::optional<std::string>& rangeExpression)
{
    requireUnlockedWithPages(document);
    const int pageCount = document.pageCount();
    // A set, so that a page named twice in the range is cropped once. It is filled completely
    // before the first page is changed, so a range the parser rejects leaves the pages untouched.
    std::set<int> selected;
    std::string range = rangeExpression ? platform::unicode::trimmed(*rangeExpression) : std::string();
    // An absent or blank range selects the whole document.
    if (range.empty()) {
        for (int i = 0; i < pageCount; ++i)
            selected.insert(i);
    } else {
        for (std::int64_t index : PDFPageRangeParser::parse(range, pageCount))
            selected.insert(static_cast<int>(index));
    }

    const double t = margins.topPercent / 100, b = margins.bottomPercent / 100;
    const double l = margins.leftPercent / 100, r = margins.rightPercent / 100;
    for (int index : selected) {
        auto page = document.page(index);
        if (!page)
            continue;
        auto size = PDFRenderingUtilities::uprightPageSize(*page);
        const double w = size.width, h = size.height;
        // The origin is at the bottom left, so the bottom margin sets y. On a 600 × 800 page, 10
        // percent on each side keeps 480 × 640 from (60, 80). Margins of 60 percent left and 50
        // percent right would leave -60, so the width becomes 36, starting at 360.
        platform::Rect upright{w * l, h * b, std::max(w - w * l - w * r, 36.0), std::max(h - h * t - h * b, 36.0)};
        // Page boxes are stored without regard to the page's rotation, so the upright rectangle
        // has to be converted through two opposite corners.
        platform::AffineTransform toPage = platform::uprightToPageTransform(*page);
        platform::Point a = toPage.apply({upright.x, upright.y});
        platform::Point c = toPage.apply({upright.maxX(), upright.maxY()});
        // On a rotated page the corners can swap sides. With a.x = 500 and c.x = 100 the raw width
        // is -400; standardizing gives x = 100 and width 400.
        const platform::Rect crop = platform::Rect{a.x, a.y, c.x - a.x, c.y - a.y}.standardized();
        page->setCropBox(crop);
        // On a page smaller than twice the floor the kept box reaches past the
        // page's edges; the media box grows with it, or readers would cut the
        // page back below the floor.
        const platform::Rect media = page->mediaBox().standardized();
        // On an unrotated page 40 points wide, a left margin of 50 percent keeps 36 points from x
        // = 20, which ends at 56.
        if (crop.minX() < media.minX() || crop.minY() < media.minY() || crop.maxX() > media.maxX() ||
            crop.maxY() > media.maxY()) {
            // Takes the union of both boxes, so the media box grows where needed and never
            // shrinks; in that example its right edge moves from 40 to 56.
            const double x0 = std::min(crop.minX(), media.minX()), y0 = std::min(crop.minY(), media.minY());
            const double x1 = std::max(crop.maxX(), media.maxX()), y1 = std::max(crop.maxY(), media.maxY());
            page->setMediaBox({x0, y0, x1 - x0, y1 - y0});
        }
    }
    withoutInformation(document);
}

} // namespace tanu::core
