/*
 * Answers questions about one page through two libraries: boxes, rotation and annotations are read
 * from the qpdf object, while text, search, links, selection and drawing go to a poppler page
 * taken from the document's snapshot. What joins the two is the page's index, looked up from its
 * object identity at each call. Setters write on the page's own object, then report it with
 * changedObject. On failure the readers give an empty or default value, except readText and
 * drawUpright, which throw.
 */
#include "platform/pdf/PdfPage.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "PopplerPageQueries.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <cairo.h>
#include <poppler.h>

#include <cmath>

namespace tanu::platform {

namespace {

// Corners become origin and size: [10 20 110 220] gives x 10, y 20, width 100, height 200.
// Anything that is not a rectangle gives an empty Rect.
Rect toRect(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return {};
    QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    return Rect{r.llx, r.lly, r.urx - r.llx, r.ury - r.lly}.standardized();
}

QPDFObjectHandle toBox(const Rect& rect)
{
    // Standardised first, so that a negative width or height still writes the lower left corner
    // before the upper right.
    Rect r = rect.standardized();
    return QPDFObjectHandle::newFromRectangle({r.x, r.y, r.x + r.width, r.y + r.height});
}

// The poppler page for this qpdf page. findPage throws when the object is no longer in the page
// tree, and the handle may also be null, so callers deal with both.
PopplerPageHandle snapshotPage(const PdfPageImpl& impl)
{
    auto& document = *impl.document;
    return document.snapshot().page(document.qpdf->findPage(impl.object.getObjGen()));
}

} // namespace

int PdfPage::index() const
{
    if (!impl_->document || !impl_->document->qpdf)
        return -1;
    try {
        return impl_->document->qpdf->findPage(impl_->object.getObjGen());
    } catch (const std::exception&) {
        return -1;
    }
}

Rect PdfPage::mediaBox() const
{
    try {
        Rect box = toRect(inheritedAttribute(impl_->object, "/MediaBox"));
        // A missing or broken media box reads as US Letter, as readers do.
        if (!impl_->object.isDictionary() || !inheritedAttribute(impl_->object, "/MediaBox").isRectangle())
            return {0, 0, 612, 792};
        return box;
    } catch (const std::exception&) {
        return {0, 0, 612, 792};
    }
}

// Reads the page object alone, never its document: PdfPageReader calls this on a page it makes
// from just the object.
Rect PdfPage::cropBox() const
{
    Rect media = mediaBox();
    try {
        QPDFObjectHandle crop = inheritedAttribute(impl_->object, "/CropBox");
        if (!crop.isRectangle())
            return media;
        Rect box = toRect(crop);
        // Returned before clipping, so that visibleBox can see it is empty and take the media box.
        if (box.isEmpty())
            return box;
        Rect clipped = box.intersection(media);
        // A crop box lying wholly outside the media box is kept unclipped. One that overlaps is
        // cut: 700 by 800 over a 612 by 792 media box at the same origin gives 612 by 792.
        return clipped.isEmpty() ? box : clipped;
    } catch (const std::exception&) {
        return media;
    }
}

Rect PdfPage::visibleBox() const
{
    Rect crop = cropBox();
    return (crop.width > 0 && crop.height > 0) ? crop : mediaBox();
}

Size PdfPage::uprightSize() const
{
    Rect box = visibleBox();
    int turn = rotation();
    double width = box.width, height = box.height;
    // A 612 by 792 page turned by 90 measures 792 by 612.
    if (turn == 90 || turn == 270)
        std::swap(width, height);
    auto atLeastOne = [](double side) { return (std::isfinite(side) && side >= 1) ? side : 1.0; };
    return {atLeastOne(width), atLeastOne(height)};
}

void PdfPage::setMediaBox(const Rect& box)
{
    impl_->object.replaceKey("/MediaBox", toBox(box));
    impl_->document->changedObject(impl_->object);
}

void PdfPage::setCropBox(const Rect& box)
{
    impl_->object.replaceKey("/CropBox", toBox(box));
    impl_->document->changedObject(impl_->object);
}

int PdfPage::rotation() const
{
    try {
        QPDFObjectHandle value = inheritedAttribute(impl_->object, "/Rotate");
        if (!value.isNumber())
            return 0;
        double degrees = value.getNumericValue();
        if (!std::isfinite(degrees))
            return 0;
        // fmod comes first because llround cannot represent a huge value. Rounding can reach a
        // full turn again (359.6 gives 360), so the remainder is taken once more and gives 0.
        long long whole = std::llround(std::fmod(degrees, 360.0));
        int normalised = static_cast<int>(whole % 360);
        return normalised < 0 ? normalised + 360 : normalised;
    } catch (const std::exception&) {
        return 0;
    }
}

void PdfPage::setRotation(int degrees)
{
    // The remainder keeps the sign of `degrees`: -90 stays -90 and becomes 270 below, while 450
    // gives 90.
    int normalised = degrees % 360;
    if (normalised < 0)
        normalised += 360;
    impl_->object.replaceKey("/Rotate", QPDFObjectHandle::newInteger(normalised));
    impl_->document->changedObject(impl_->object);
}

std::string PdfPage::readText() const
{
    // Outside the try, so a PdfContentLimitError reaches the caller as it is instead of being
    // rewrapped as a plain PdfError.
    measurePageContent(impl_->object);
    try {
        auto& document = *impl_->document;
        return document.snapshot().text(document.qpdf->findPage(impl_->object.getObjGen()));
    } catch (const std::exception& e) {
        throw PdfError(std::string("the page cannot be read: ") + e.what());
    }
}

std::string PdfPage::text() const
{
    try {
        return readText();
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<Rect> PdfPage::find(const std::string& needle, bool caseSensitive) const
{
    if (needle.empty())
        return {};
    try {
        // Inside the try, unlike in readText: a page over the content budget simply has no
        // matches.
        measurePageContent(impl_->object);
        PopplerPageHandle page = snapshotPage(*impl_);
        return page ? popplerFind(page.get(), needle, caseSensitive) : std::vector<Rect>{};
    } catch (const std::exception&) {
        return {};
    }
}

// Appends to `out` as it goes, so entries read before an exception remain there. `annotationOf`
// lets the caller exchange each array item for the object to read.
void readAnnotations(QPDFObjectHandle page, const std::function<QPDFObjectHandle(QPDFObjectHandle)>& annotationOf,
                     std::vector<PdfAnnotation>& out)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray())
        return;
    int count = annots.getArrayNItems();
    for (int i = 0; i < count; ++i) {
        QPDFObjectHandle annot = annotationOf(annots.getArrayItem(i));
        if (!annot.isDictionary())
            continue;
        PdfAnnotation a;
        QPDFObjectHandle subtype = annot.getKey("/Subtype");
        if (subtype.isName())
            a.subtype = subtype.getName();
        QPDFObjectHandle contents = annot.getKey("/Contents");
        if (contents.isString())
            a.contents = contents.getUTF8Value();
        QPDFObjectHandle author = annot.getKey("/T");
        if (author.isString())
            a.author = author.getUTF8Value();
        a.rect = toRect(annot.getKey("/Rect"));
        out.push_back(std::move(a));
    }
}

std::vector<PdfAnnotation> PdfPage::annotations() const
{
    std::vector<PdfAnnotation> result;
    try {
        readAnnotations(
            impl_->object, [](QPDFObjectHandle item) { return item; }, result);
    } catch (const std::exception&) {
    }
    // After a failure this holds the annotations read up to that point.
    return result;
}

std::vector<PdfLink> PdfPage::links() const
{
    try {
        PopplerPageHandle page = snapshotPage(*impl_);
        if (!page)
            return {};
        return popplerLinks(page.get(), impl_->document->snapshot().document());
    } catch (const std::exception&) {
        return {};
    }
}

std::string PdfPage::selectedText(Point from, Point to) const
{
    try {
        measurePageContent(impl_->object);
        PopplerPageHandle page = snapshotPage(*impl_);
        return page ? popplerSelectedText(page.get(), from, to) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<Rect> PdfPage::selectionAreas(Point from, Point to) const
{
    try {
        measurePageContent(impl_->object);
        PopplerPageHandle page = snapshotPage(*impl_);
        return page ? popplerSelectionAreas(page.get(), from, to) : std::vector<Rect>{};
    } catch (const std::exception&) {
        return {};
    }
}

void PdfPage::drawUpright(GraphicsContext& context) const
{
    PopplerPageHandle page;
    // Measured before poppler gets the page, and outside the try so that the budget error keeps
    // its type.
    measurePageContent(impl_->object);
    try {
        page = snapshotPage(*impl_);
    } catch (const std::exception& e) {
        throw PdfError(std::string("the page cannot be rendered: ") + e.what());
    }
    if (!page)
        throw PdfError("the page cannot be rendered");
    popplerDrawUpright(page.get(), context);
}

} // namespace tanu::platform
