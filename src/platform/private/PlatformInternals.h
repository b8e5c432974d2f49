#pragma once

// Private to the platform layer (tanu_platform): the qpdf and poppler state
// behind the pdf types, for the pdf sources only (the drawing state is in
// GraphicsInternals.h).
#ifndef TANU_PLATFORM_INTERNAL
#error "PlatformInternals.h is private to the platform layer"
#endif

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfPage.h"

#include <memory>
#include <string>

class QPDF;

namespace tanu::platform {

struct PlatformInternals {
    // Once the document's page tree is read (see PdfDocument::openInBackground).
    static const std::shared_ptr<PdfDocument::Impl>& impl(const PdfDocument& document);
    static const std::shared_ptr<PdfPage::Impl>& impl(const PdfPage& page) { return page.impl_; }

    // What PdfContext::close() would serialise, as the qpdf document itself
    // over the drawing's bytes (`source`), for a caller that goes on working
    // on it: nothing is written and read back. Throws GraphicsError.
    struct ComposedPdf {
        std::shared_ptr<const std::string> source;
        std::shared_ptr<QPDF> qpdf;
    };
    static ComposedPdf closeComposed(PdfContext& context);
};

} // namespace tanu::platform
