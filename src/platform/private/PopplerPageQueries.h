#pragma once

// Internal to the platform layer: what a page of poppler answers, shared by
// PdfPage (over a document's snapshot) and PdfPageReader (over bytes alone).

#ifndef TANU_PLATFORM_INTERNAL
#error "PopplerPageQueries.h is private to the platform layer"
#endif

#include "platform/pdf/PdfPage.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace tanu::platform {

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
