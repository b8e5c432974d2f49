#pragma once

namespace tanu::platform {

class PdfDocument;
class PdfPage;

// Gives the page at `copyIndex` of `document` its own copies of the
// annotations of `original`, the page it was copied from (in this document
// or another): a page copy by itself shares its source's annotation objects
// and leaves their form fields out of the document's form. Widgets get new
// form fields of their own in the document's form. Throws PdfError when the
// document is locked or the index is out of range.
void copyPageAnnotations(PdfDocument& document, int copyIndex, const PdfPage& original);

} // namespace tanu::platform
