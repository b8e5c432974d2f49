// The pages of a PdfDocument: reading, inserting, removing and moving them;
// flattening their annotations and pruning their resources.
//
// - qpdf's page list (Impl::pages) is the order of the pages; it is read
//   once the page tree is (awaitStructure) and is empty while locked.
// - A PdfPage holds its document's Impl; a page of another document is
//   copied in, never shared, and its document is kept readable until this
//   one is written (Impl::keepReadable).
// - Every change calls Impl::changed, or Impl::changedObject for a change
//   of one object's entries alone, so that the snapshot is made anew and
//   appending changes knows what changed.

#include "platform/pdf/PdfDocument.h"

#include "PdfDocumentImpl.h"
#include "PlatformInternals.h"
#include "platform/pdf/PdfError.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>

namespace tanu::platform {

int PdfDocument::pageCount() const
{
    if (impl_->structureSound() && impl_->resting)
        return impl_->restingPageCount;
    try {
        return static_cast<int>(impl_->pages().size());
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<int> PdfDocument::pageCountWithoutPassword() const
{
    if (!impl_->locked)
        return pageCount();
    std::optional<std::string> plain = withEncryptionHidden(*impl_->source);
    if (!plain)
        return std::nullopt;
    try {
        // Read as a file without encryption, every string and stream is
        // noise: only a tree of objects that qpdf reads without a warning counts.
        auto qpdf = openQpdf(*plain, "document", nullptr, false);
        std::optional<long long> count = soundPageCount(*qpdf);
        if (!count || qpdf->anyWarnings() || *count > static_cast<long long>(qpdf->getXRefTable().size()))
            return std::nullopt;
        return static_cast<int>(*count);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool PdfDocument::pagesAreReadable() const
{
    // A document rests only with every page readable.
    if (impl_->structureSound() && impl_->resting)
        return true;
    try {
        const auto& pages = impl_->pages();
        return std::all_of(pages.begin(), pages.end(), [](QPDFObjectHandle page) { return page.isDictionary(); });
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<PdfPage> PdfDocument::page(int index) const
{
    const auto& pages = impl_->pages();
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return std::nullopt;
    return pageOver(pages[static_cast<size_t>(index)], impl_);
}

int PdfDocument::indexOf(const PdfPage& page) const
{
    impl_->awaitStructure();
    if (!PlatformInternals::impl(page) || PlatformInternals::impl(page)->document != impl_)
        return -1;
    return page.index();
}

void giveAnnotationsTheirOwnObjects(QPDF& qpdf, QPDFObjectHandle page)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        if (annot.isDictionary() && !annot.isIndirect())
            annots.setArrayItem(i, qpdf.makeIndirectObject(annot));
    }
}

void PdfDocument::insertPage(const PdfPage& page, int index)
{
    impl_->awaitStructure();
    if (impl_->locked)
        throw PdfError("the document is locked");
    const auto& source = PlatformInternals::impl(page);
    if (!source || !source->document->qpdf)
        throw PdfError("the page has no document");
    try {
        QPDFObjectHandle object;
        bool copiedBefore = false;
        if (source->document == impl_) {
            object = QPDFPageObjectHelper(source->object).shallowCopyPage().getObjectHandle();
        } else {
            // qpdf copies a foreign page (and what it uses) on insertion; the
            // source's streams are read lazily when this document is written.
            // A page copied before comes as a second page over the first copy's objects.
            object = source->object;
            impl_->keepReadable(*source->document);
            copiedBefore =
                !impl_->copiedPages.emplace(source->document->qpdf->getUniqueId(), source->object.getObjGen()).second;
        }
        const auto& pages = impl_->pages();
        int count = static_cast<int>(pages.size());
        index = std::clamp(index, 0, count);
        if (index == count) {
            impl_->qpdf->addPage(object, false);
        } else {
            impl_->qpdf->addPageAt(object, true, pages[static_cast<size_t>(index)]);
        }
        // A page copy by itself shares its source's annotation objects (same
        // document) and leaves their form fields out of this document's form
        // (either way): give the inserted page annotations and fields of its own.
        // A foreign page copied for the first time has copies of its
        // annotations already; without a form in its document there are no
        // fields to bring (copying them again would cost a third of a merge
        // and as much memory as the page objects).
        if (source->object.getKey("/Annots").isArray()) {
            QPDFObjectHandle inserted = impl_->pages()[static_cast<size_t>(index)];
            const size_t objectsBefore = impl_->qpdf->getObjectCount();
            try {
                QPDFAcroFormDocumentHelper form(*impl_->qpdf);
                if (source->document == impl_) {
                    giveAnnotationsTheirOwnObjects(*impl_->qpdf, source->object);
                    form.fixCopiedAnnotations(inserted, source->object, form);
                } else {
                    QPDFAcroFormDocumentHelper sourceForm(*source->document->qpdf);
                    if (copiedBefore || sourceForm.hasAcroForm())
                        form.fixCopiedAnnotations(inserted, source->object, sourceForm);
                }
            } catch (...) {
                // A fix-up that fails can leave objects it was making half
                // made (holding references it never filled in), which qpdf
                // cannot even take apart: what it made goes, with the page.
                for (size_t n = objectsBefore + 1; n <= impl_->qpdf->getObjectCount(); ++n)
                    impl_->qpdf->replaceObject(QPDFObjGen(static_cast<int>(n), 0), QPDFObjectHandle::newNull());
                impl_->qpdf->removePage(inserted);
                impl_->changed();
                throw;
            }
        }
    } catch (const PdfError&) {
        throw;
    } catch (const std::exception& e) {
        throw PdfError(std::string("could not insert the page: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::removePage(int index)
{
    impl_->awaitStructure();
    const auto& pages = impl_->pages();
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return;
    QPDFObjectHandle object = pages[static_cast<size_t>(index)];
    impl_->qpdf->removePage(object);
    impl_->changed();
}

void PdfDocument::movePage(int from, int to)
{
    impl_->awaitStructure();
    const auto& pages = impl_->pages();
    int count = static_cast<int>(pages.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        throw PdfError("page index out of range");
    if (from == to)
        return;
    QPDFObjectHandle object = pages[static_cast<size_t>(from)];
    impl_->qpdf->removePage(object);
    const auto& shortened = impl_->pages();
    if (to >= static_cast<int>(shortened.size())) {
        impl_->qpdf->addPage(object, false);
    } else {
        QPDFObjectHandle before = shortened[static_cast<size_t>(to)];
        impl_->qpdf->addPageAt(object, true, before);
    }
    impl_->changed();
}

namespace {

// The data of a stream stored without filters.
std::optional<std::string> plainData(QPDFObjectHandle stream)
{
    if (!stream.isStream() || !stream.getDict().getKey("/Filter").isNull())
        return std::nullopt;
    try {
        auto buffer = stream.getRawStreamData();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Whether `after` is the content `before` only put between a "q" stream and
// a "Q" stream with nothing drawn after it, as qpdf's flattening leaves a
// page whose annotations have nothing to draw (links).
bool onlyWrapped(QPDFObjectHandle after, QPDFObjectHandle before)
{
    if (!after.isArray() || !(before.isStream() || before.isArray()))
        return false;
    std::vector<QPDFObjectHandle> parts = after.getArrayAsVector();
    std::vector<QPDFObjectHandle> kept =
        before.isArray() ? before.getArrayAsVector() : std::vector<QPDFObjectHandle>{before};
    if (parts.size() != kept.size() + 2)
        return false;
    for (size_t i = 0; i < kept.size(); ++i)
        if (!parts[i + 1].isSameObjectAs(kept[i]))
            return false;
    auto first = plainData(parts.front()), last = plainData(parts.back());
    if (!first || *first != "q\n" || !last)
        return false;
    std::string rest = *last;
    std::erase_if(rest, [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    return rest == "Q";
}

} // namespace

void PdfDocument::flattenAnnotations()
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    try {
        // A page whose annotations draw nothing keeps its content as it is
        // stored: qpdf would wrap it in q ... Q, and a page drawn elsewhere
        // would then have its streams joined, decoded and compressed anew.
        std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> contents;
        for (QPDFObjectHandle page : impl_->pages())
            if (page.hasKey("/Annots"))
                contents.emplace_back(page, page.getKey("/Contents"));
        QPDFPageDocumentHelper(*impl_->qpdf).flattenAnnotations();
        for (auto& [page, before] : contents)
            if (onlyWrapped(page.getKey("/Contents"), before))
                page.replaceKey("/Contents", before);
    } catch (const std::exception& e) {
        throw PdfError(std::string("the annotations could not be flattened: ") + e.what());
    }
    impl_->changed();
}

void PdfDocument::removeUnreferencedResources()
{
    impl_->awaitStructure();
    if (!impl_->qpdf)
        throw PdfError("the document is locked");
    try {
        QPDFPageDocumentHelper pages(*impl_->qpdf);
        pages.pushInheritedAttributesToPage();
        pages.removeUnreferencedResources();
    } catch (const std::exception& e) {
        throw PdfError(std::string("the page resources could not be pruned: ") + e.what());
    }
    impl_->changed();
}

} // namespace tanu::platform
