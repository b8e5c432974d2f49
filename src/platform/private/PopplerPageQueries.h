#pragma once

// Internal to the platform layer: poppler documents opened from bytes, and
// what a page of poppler answers, shared by PdfPage (over a document's
// snapshot) and PdfPageReader (over bytes alone).

#ifndef TANU_PLATFORM_INTERNAL
#error "PopplerPageQueries.h is private to the platform layer"
#endif

#include "platform/pdf/PdfPage.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace tanu::platform {

// The one holder of a poppler document: the reference goes with it.
struct PopplerDocumentRelease {
    void operator()(PopplerDocument* document) const;
};
using PopplerDocumentHandle = std::unique_ptr<PopplerDocument, PopplerDocumentRelease>;

// A poppler document over PDF bytes, or why there is none.
struct PopplerOpening {
    PopplerDocumentHandle document;
    bool locked = false; // it needs a password
    std::string why;     // poppler's message
};
// Opens the `size` bytes at `data`, read in place: they must outlive the
// document. Never given a password.
PopplerOpening openPopplerDocument(const void* data, std::size_t size);

// The one holder of a poppler page: the reference goes with it.
struct PopplerPageRelease {
    void operator()(PopplerPage* page) const;
};
using PopplerPageHandle = std::unique_ptr<PopplerPage, PopplerPageRelease>;

// Page `index` of the document; none out of its range.
PopplerPageHandle popplerPage(PopplerDocument* document, int index);

std::string popplerText(PopplerPage* page);
std::vector<Rect> popplerFind(PopplerPage* page, const std::string& needle, bool caseSensitive);
std::vector<PdfLink> popplerLinks(PopplerPage* page, PopplerDocument* document);
std::string popplerSelectedText(PopplerPage* page, Point from, Point to);
std::vector<Rect> popplerSelectionAreas(PopplerPage* page, Point from, Point to);
// Throws PdfError when drawing fails.
void popplerDrawUpright(PopplerPage* page, GraphicsContext& context);

} // namespace tanu::platform
