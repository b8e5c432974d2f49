#pragma once

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tanu::platform {

class GraphicsContext;
class PdfDocument;
class PdfPage;

// One page of an overlay PDF to be drawn over one page of a document.
//
// The overlay page is drawn in the target page's upright page space: points,
// origin at the bottom left of the page as a reader sees it (its crop box,
// or media box when the crop box is empty, with the page rotation applied),
// y up. Its media box is stretched onto the upright page, so an overlay
// page made with the page's upright size (PdfPage::uprightSize) lands 1:1.
struct PdfPageOverlay {
    int pageIndex = 0;        // page of the document
    int overlayPageIndex = 0; // page of the overlay PDF
};

// Draws overlay pages on top of the content of pages of `document`, in
// place. Everything else of the document stays: its outline, the pages'
// annotations, links and form fields (drawn above the page content, as
// always), page rotation and boxes. Draw all overlays of one document into
// one multi-page overlay PDF (a PdfContext), so their fonts and images are
// stored once.
//
// An overlay whose page index or overlay page index is out of range is
// skipped. Throws PdfError when the document is locked or the overlay bytes
// are not a PDF.
void applyPageOverlays(PdfDocument& document, const std::vector<uint8_t>& overlayPdf,
                       const std::vector<PdfPageOverlay>& overlays);

// The one overlay routine of the program (burn-in, page stamps, Bates
// numbering): for every page for which `wantsPage` holds, `draw` draws into
// the page's upright space (points, y up, origin at the bottom left of the
// page as a reader sees it; `upright` is its size), on top of the page's
// content. All pages are drawn into one overlay PDF, placed with
// applyPageOverlays. Throws PdfError (GraphicsError from the drawing), and
// PdfContentLimitError naming the page whose content is beyond the budget.
void overlayPages(PdfDocument& document, const std::function<bool(int pageIndex)>& wantsPage,
                  const std::function<void(int pageIndex, GraphicsContext& context, Size upright)>& draw);

// The transform from a page's upright page space to its default user space
// (the space its content stream draws in).
AffineTransform uprightToPageTransform(const PdfPage& page);

} // namespace tanu::platform
