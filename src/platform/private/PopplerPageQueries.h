#pragma once

// Internal to the platform layer: what a page of poppler answers, shared by
// PdfPage (over a document's snapshot) and PdfPageReader (over bytes alone).

#ifndef TANU_PLATFORM_INTERNAL
#error "PopplerPageQueries.h is private to the platform layer"
#endif

#include "platform/pdf/PdfPage.h"

#include <string>
#include <vector>

typedef struct _PopplerDocument PopplerDocument;
typedef struct _PopplerPage PopplerPage;

namespace tanu::platform {

std::string popplerText(PopplerPage* page);
std::vector<Rect> popplerFind(PopplerPage* page, const std::string& needle, bool caseSensitive);
std::vector<PdfLink> popplerLinks(PopplerPage* page, PopplerDocument* document);
std::string popplerSelectedText(PopplerPage* page, Point from, Point to);
std::vector<Rect> popplerSelectionAreas(PopplerPage* page, Point from, Point to);
// Throws PdfError when drawing fails.
void popplerDrawUpright(PopplerPage* page, GraphicsContext& context);

} // namespace tanu::platform
