#pragma once

// Private to the platform layer (tanu_platform): the qpdf and poppler state
// behind the pdf types, for the pdf sources only (the drawing state is in
// GraphicsInternals.h).
#ifndef TANU_PLATFORM_INTERNAL
#error "PlatformInternals.h is private to the platform layer"
#endif

#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <memory>
#include <string>

class QPDF;

namespace tanu::platform {

struct PlatformInternals {
    using DocumentImpl = PdfDocument::Impl;
    using PageImpl = PdfPage::Impl;

    // Once the document's page tree is read (see PdfDocument::openInBackground).
    static const std::shared_ptr<DocumentImpl>& impl(const PdfDocument& document);
    static const std::shared_ptr<PageImpl>& impl(const PdfPage& page) { return page.impl_; }
    static std::unique_ptr<PdfDocument> document(std::shared_ptr<DocumentImpl> impl)
    {
        return std::unique_ptr<PdfDocument>(new PdfDocument(std::move(impl)));
    }
    static PdfPage page(std::shared_ptr<PageImpl> impl) { return PdfPage(std::move(impl)); }

    // What PdfContext::close() would serialise, as the qpdf document itself
    // over the drawing's bytes (`source`), for a caller that goes on working
    // on it: nothing is written and read back. Throws GraphicsError.
    struct ComposedPdf {
        std::shared_ptr<const std::string> source;
        std::shared_ptr<QPDF> qpdf;
    };
    static ComposedPdf closeComposed(PdfContext& context);
};

// The private state of documents and pages, by names the platform's sources may use.
using PdfDocumentImpl = PlatformInternals::DocumentImpl;
using PdfPageImpl = PlatformInternals::PageImpl;

} // namespace tanu::platform
