#pragma once

#include "core/Models/RedactionRegion.h"
#include "platform/io/Bytes.h"

#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Removes what lies under redaction boxes for good.
//
// Every page with at least one (non-empty) region — or every page, with
// `flattenAllPages` — becomes a single JPEG picture of the page with opaque
// black boxes burnt into its pixels: no text, vector drawing, image data or
// annotation of the original page is left in the file. The other pages are
// drawn anew as vectors, with the appearance of their annotations made part
// of the page content (the annotations themselves do not carry over), from a
// copy of the document whose pages keep only the resources their own content
// uses, so that fonts and images of a redacted page cannot ride along in a
// resource dictionary it shared with another page. The result has no outline, links, form fields, document
// information or page rotation; every page has its upright size.
class TrueRedactionService {
  public:
    // Errors (VORUdovarError): failedToLoadDocument("Invalid PDF data") for
    // bytes that are not a PDF, then those of the document variant.
    static platform::Bytes redact(const platform::Bytes& data, const std::vector<RedactionRegion>& regions,
                                  double rasterDPI, double jpegQuality, bool flattenAllPages);

    // Errors (VORUdovarError): documentLocked, emptyDocument, invalidPageIndex
    // (the first non-empty region outside the document, before anything is
    // drawn), failedToCreatePDFContext, failedToRenderPage,
    // failedToEncodeImage, and the rasteriser's errors. Regions of width or
    // height at most 0.001 are dropped first. The document is not changed.
    static platform::Bytes redact(const platform::PdfDocument& document, const std::vector<RedactionRegion>& regions,
                                  double rasterDPI, double jpegQuality, bool flattenAllPages);
};

} // namespace tanu::core
