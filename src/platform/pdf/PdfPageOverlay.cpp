#include "platform/pdf/PdfPageOverlay.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfPage.h"

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <fmt/format.h>
#include <limits>
#include <memory>
#include <string>

namespace tanu::platform {

std::string placeXObject(QPDFPageObjectHelper& page, QPDFObjectHandle form, const std::string& namePrefix,
                         const AffineTransform& m)
{
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary()) {
        xobjects = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
    }
    int suffix = 0;
    std::string name = resources.getUniqueResourceName(namePrefix, suffix);
    xobjects.replaceKey(name, form);
    return "q " + QPDFMatrix(m.a, m.b, m.c, m.d, m.tx, m.ty).unparse() + " cm " + name + " Do Q\n";
}

namespace {
// Lays pages of `overlay` (a document over `overlaySource`) over the pages
// of `document`, as applyPageOverlays describes.
void placeOverlays(PdfDocument& document, const std::shared_ptr<QPDF>& overlay,
                   const std::shared_ptr<const std::string>& overlaySource,
                   const std::vector<PdfPageOverlay>& overlays);
} // namespace

void overlayPages(PdfDocument& document, const std::function<bool(int)>& wantsPage,
                  const std::function<void(int, GraphicsContext&, Size)>& draw)
{
    std::vector<PdfPageOverlay> overlays;
    PlatformInternals::ComposedPdf composed;
    {
        PdfContext overlay(PdfContext::Info{{}, false});
        for (int i = 0; i < document.pageCount(); ++i) {
            if (!wantsPage(i))
                continue;
            std::optional<PdfPage> page = document.page(i);
            if (!page)
                continue;
            Size upright = page->uprightSize();
            overlay.beginPage({0, 0, upright.width, upright.height});
            draw(i, overlay.context(), upright);
            overlay.endPage();
            overlays.push_back({i, overlay.pageCount() - 1});
        }
        if (overlays.empty())
            return;
        // The drawing is laid over the pages as qpdf composed it: never
        // written out and read back.
        composed = PlatformInternals::closeComposed(overlay);
    }
    placeOverlays(document, composed.qpdf, composed.source, overlays);
}

AffineTransform uprightToPageTransform(const PdfPage& page)
{
    Rect box = page.visibleBox();
    double x = box.x, y = box.y, w = box.width, h = box.height;
    // The reader turns the page clockwise by its rotation; undo that turn.
    switch (page.rotation()) {
    case 90:
        return {0, 1, -1, 0, x + w, y};
    case 180:
        return {-1, 0, 0, -1, x + w, y + h};
    case 270:
        return {0, -1, 1, 0, x, y + h};
    default:
        return {1, 0, 0, 1, x, y};
    }
}

namespace {
// The overlay page's media box onto (0, 0, width, height) of the upright page.
AffineTransform fitOverlay(QPDFObjectHandle form, Size upright)
{
    QPDFObjectHandle bbox = form.getDict().getKey("/BBox");
    if (!bbox.isRectangle())
        return {};
    QPDFObjectHandle::Rectangle r = bbox.getArrayAsRectangle();
    double width = r.urx - r.llx, height = r.ury - r.lly;
    if (!(width > 0) || !(height > 0))
        return {};
    return AffineTransform::translation(-r.llx, -r.lly)
        .then(AffineTransform::scaling(upright.width / width, upright.height / height));
}

// How many graphics states the page's content leaves saved (q without Q),
// found by one bounded pass over its content.
int unbalancedSaves(QPDFPageObjectHelper& page, int index)
{
    ContentBudget budget;
    budget.includeForms = false;
    budget.maxTextBytes = std::numeric_limits<std::uint64_t>::max(); // the text is not laid out here
    try {
        return measurePageContent(page.getObjectHandle(), budget).depth;
    } catch (const PdfContentLimitError& e) {
        throw PdfContentLimitError(e.limit(), index + 1);
    }
}
} // namespace

void applyPageOverlays(PdfDocument& document, const std::vector<uint8_t>& overlayPdf,
                       const std::vector<PdfPageOverlay>& overlays)
{
    auto impl = PlatformInternals::impl(document);
    if (impl->locked || !impl->qpdf)
        throw PdfError("the document is locked");
    if (overlays.empty())
        return;

    auto overlaySource = std::make_shared<const std::string>(overlayPdf.begin(), overlayPdf.end());
    std::shared_ptr<QPDF> overlay;
    try {
        overlay = openQpdf(*overlaySource, "overlay");
    } catch (const std::exception& e) {
        throw PdfError(std::string("the overlay is not a PDF: ") + e.what());
    }
    placeOverlays(document, overlay, overlaySource, overlays);
}

namespace {

void placeOverlays(PdfDocument& document, const std::shared_ptr<QPDF>& overlay,
                   const std::shared_ptr<const std::string>& overlaySource, const std::vector<PdfPageOverlay>& overlays)
{
    auto impl = PlatformInternals::impl(document);
    if (impl->locked || !impl->qpdf)
        throw PdfError("the document is locked");
    if (overlays.empty())
        return;
    try {
        QPDF& target = *impl->qpdf;
        // Page attributes inherited through the page tree (resources above
        // all) are put on each page, so adding to one page's resources
        // cannot change another's.
        QPDFPageDocumentHelper(target).pushInheritedAttributesToPage();
        const std::vector<QPDFObjectHandle> pages = target.getAllPages();
        const std::vector<QPDFObjectHandle> overlayPages = overlay->getAllPages();

        for (const PdfPageOverlay& placement : overlays) {
            if (placement.pageIndex < 0 || placement.pageIndex >= static_cast<int>(pages.size()))
                continue;
            if (placement.overlayPageIndex < 0 || placement.overlayPageIndex >= static_cast<int>(overlayPages.size()))
                continue;
            QPDFPageObjectHelper page(pages[static_cast<size_t>(placement.pageIndex)]);
            PdfPage handle = pageOver(page.getObjectHandle(), impl);

            QPDFObjectHandle form = target.copyForeignObject(
                QPDFPageObjectHelper(overlayPages[static_cast<size_t>(placement.overlayPageIndex)])
                    .getFormXObjectForPage(false));
            AffineTransform m = fitOverlay(form, handle.uprightSize()).then(uprightToPageTransform(handle));

            const std::string place = placeXObject(page, form, "/TanuOverlay", m);

            // The page's own content is closed in q/Q (with a Q for every
            // state it leaves saved) so nothing it leaves behind can move or
            // recolour the overlay.
            std::string restore(static_cast<size_t>(unbalancedSaves(page, placement.pageIndex)) * 2, ' ');
            for (size_t k = 0; k < restore.size(); k += 2)
                restore[k] = 'Q';
            page.addPageContents(QPDFObjectHandle::newStream(&target, "q\n"), true);
            page.addPageContents(QPDFObjectHandle::newStream(&target, "\n" + restore + "Q\n" + place), false);
        }
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("could not add the overlay: ") + e.what());
    }
    // The overlay's streams are read when the document is written.
    impl->foreignDocuments.push_back(overlay);
    impl->foreignSources.push_back(overlaySource);
    impl->changed();
}

} // namespace

} // namespace tanu::platform
