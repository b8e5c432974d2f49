/*
 * Separates a copied page's annotations from its source's through qpdf's form helper. Both
 * documents and the index are checked before anything is modified, and the document is marked
 * changed once the copy has succeeded.
 */
#include "platform/pdf/PdfPageAnnotations.h"

#include "platform/pdf/PdfDocumentImpl.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfPage.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>

#include <string>

namespace tanu::platform {

void copyPageAnnotations(PdfDocument& document, int copyIndex, const PdfPage& original)
{
    auto impl = document.impl();
    if (impl->locked || !impl->qpdf) throw PdfError("the document is locked");
    const auto& source = original.impl();
    if (!source || !source->document->qpdf) throw PdfError("the page has no document");
    const auto& pages = impl->pages();
    // Tested while still signed: a negative index would wrap to a huge one in the size_t cast
    // below.
    if (copyIndex < 0 || copyIndex >= static_cast<int>(pages.size())) throw PdfError("no page at that index");
    try {
        QPDFObjectHandle copy = pages[static_cast<size_t>(copyIndex)];
        QPDFAcroFormDocumentHelper form(*impl->qpdf);
        // Within one document a single helper serves as both source and destination form; another
        // document needs its own.
        if (source->document->qpdf == impl->qpdf) {
            form.fixCopiedAnnotations(copy, source->object, form);
        } else {
            QPDFAcroFormDocumentHelper sourceForm(*source->document->qpdf);
            form.fixCopiedAnnotations(copy, source->object, sourceForm);
        }
    } catch (const std::exception& e) {
        throw PdfError(std::string("could not copy the page's annotations: ") + e.what());
    }
    impl->changed();
}

} // namespace tanu::platform
