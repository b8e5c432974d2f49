/*
 * Answers questions about PDF pages through poppler's GLib interface: their text, search hits,
 * links, selections and their drawing. A document is opened over the caller's memory, popplerPage
 * makes an owned page handle from it, and the remaining functions borrow the page for one call.
 * Results use points with y upwards from the bottom of the upright page; where poppler counts
 * downwards from the top, positions are converted with the page height. Lists, strings and regions
 * that poppler hands over are released here before the result is returned.
 */
#include "PopplerPageQueries.h"

#include "GraphicsInternals.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/pdf/PdfError.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>

namespace tanu::platform {

namespace {

// Takes ownership of a string allocated by GLib: it is copied, then released with g_free. Null
// becomes an empty string.
std::string takeString(char* text)
{
    if (!text)
        return {};
    std::string result(text);
    g_free(text);
    return result;
}

// poppler selects in upright space with y downwards from the top.
PopplerRectangle selectionSpan(PopplerPage* page, Point from, Point to)
{
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    // The two points are not sorted, so the span runs from where the selection begins to where it
    // ends. On a page 792 points high, y = 700 becomes 92.
    PopplerRectangle span;
    span.x1 = from.x;
    span.y1 = height - from.y;
    span.x2 = to.x;
    span.y2 = height - to.y;
    return span;
}

} // namespace

void PopplerDocumentRelease::operator()(PopplerDocument* document) const
{
    g_object_unref(document);
}

// The data is not copied, so it has to outlive the opened document. On failure the document stays
// empty and why holds the reason; locked is true only when poppler reports the file as encrypted,
// no password being given here.
PopplerOpening openPopplerDocument(const void* data, std::size_t size)
{
    std::unique_ptr<GBytes, decltype(&g_bytes_unref)> bytes(g_bytes_new_static(data, size), g_bytes_unref);
    GError* error = nullptr;
    PopplerOpening opening;
    opening.document.reset(poppler_document_new_from_bytes(bytes.get(), nullptr, &error));
    // Takes over the error only after the call that may set it. On success the pointer is null and
    // nothing is freed.
    std::unique_ptr<GError, decltype(&g_error_free)> failure(error, g_error_free);
    if (opening.document)
        return opening;
    opening.locked = failure && failure->domain == POPPLER_ERROR && failure->code == POPPLER_ERROR_ENCRYPTED;
    opening.why = failure ? failure->message : "unknown error";
    return opening;
}

void PopplerPageRelease::operator()(PopplerPage* page) const
{
    g_object_unref(page);
}

// Page indexes count from 0. One outside the document gives an empty handle, which callers have to
// check.
PopplerPageHandle popplerPage(PopplerDocument* document, int index)
{
    if (index < 0 || index >= poppler_document_get_n_pages(document))
        return nullptr;
    return PopplerPageHandle(poppler_document_get_page(document, index));
}

std::string popplerText(PopplerPage* page)
{
    return takeString(poppler_page_get_text(page));
}

std::vector<Rect> popplerFind(PopplerPage* page, const std::string& needle, bool caseSensitive)
{
    std::vector<Rect> result;
    // Nothing to look for means no hits, and poppler is not asked.
    if (needle.empty())
        return result;
    int flags = caseSensitive ? POPPLER_FIND_CASE_SENSITIVE : POPPLER_FIND_DEFAULT;
    GList* matches = poppler_page_find_text_with_options(page, needle.c_str(), static_cast<PopplerFindFlags>(flags));
    for (GList* it = matches; it; it = it->next) {
        auto* r = static_cast<PopplerRectangle*>(it->data);
        // These rectangles already have y upwards, so unlike the selection areas they are not
        // flipped. standardized() turns a negative width or height round.
        result.push_back(Rect{r->x1, r->y1, r->x2 - r->x1, r->y2 - r->y1}.standardized());
        // g_list_free releases only the list's links, so each rectangle has to be freed on its
        // own.
        poppler_rectangle_free(r);
    }
    g_list_free(matches);
    return result;
}

// Every link area is returned, including those whose action is neither an address nor a jump
// inside the document; their target fields simply keep their defaults.
std::vector<PdfLink> popplerLinks(PopplerPage* page, PopplerDocument* document)
{
    std::vector<PdfLink> result;
    GList* mapping = poppler_page_get_link_mapping(page);
    for (GList* it = mapping; it; it = it->next) {
        auto* link = static_cast<PopplerLinkMapping*>(it->data);
        PdfLink out;
        // poppler gives link areas upright, y up, from the crop box's corner.
        out.area = Rect{link->area.x1, link->area.y1, link->area.x2 - link->area.x1, link->area.y2 - link->area.y1}
                       .standardized();
        PopplerAction* action = link->action;
        if (action && action->type == POPPLER_ACTION_URI && action->uri.uri) {
            out.uri = action->uri.uri;
        } else if (action && action->type == POPPLER_ACTION_GOTO_DEST && action->goto_dest.dest) {
            PopplerDest* dest = action->goto_dest.dest;
            if (dest->type == POPPLER_DEST_NAMED && dest->named_dest) {
                // A named destination has to be looked up in the document, and the result belongs
                // to the caller. If the name is unknown, the target keeps its default.
                if (PopplerDest* named = poppler_document_find_dest(document, dest->named_dest)) {
                    out.targetPageIndex = named->page_num - 1;
                    poppler_dest_free(named);
                }
            } else {
                out.targetPageIndex = dest->page_num - 1;
            }
            // poppler counts pages from 1, so page 3 became index 2 above. In a document of 10
            // pages, a jump to page 12 gives index 11 and is turned into -1.
            if (out.targetPageIndex >= poppler_document_get_n_pages(document))
                out.targetPageIndex = -1;
        }
        result.push_back(std::move(out));
    }
    // Frees the areas and actions together with the list, so it has to come after the loop that
    // reads them.
    poppler_page_free_link_mapping(mapping);
    // poppler lists them last first.
    std::reverse(result.begin(), result.end());
    return result;
}

std::string popplerSelectedText(PopplerPage* page, Point from, Point to)
{
    PopplerRectangle span = selectionSpan(page, from, to);
    return takeString(poppler_page_get_selected_text(page, POPPLER_SELECTION_GLYPH, &span));
}

std::vector<Rect> popplerSelectionAreas(PopplerPage* page, Point from, Point to)
{
    std::vector<Rect> result;
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    PopplerRectangle span = selectionSpan(page, from, to);
    // At scale 1.0 one unit of the region is one point. Regions hold whole numbers, so the areas
    // are only accurate to a point.
    cairo_region_t* region = poppler_page_get_selected_region(page, 1.0, POPPLER_SELECTION_GLYPH, &span);
    if (!region)
        return result;
    int count = cairo_region_num_rectangles(region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        // cairo's y is the top edge measured downwards, while Rect wants the bottom edge measured
        // upwards. With a height of 792, y = 92 and a rectangle 12 high, the result is 792 - 104 =
        // 688.
        result.push_back(Rect{double(r.x), height - double(r.y + r.height), double(r.width), double(r.height)});
    }
    cairo_region_destroy(region);
    return result;
}

void popplerDrawUpright(PopplerPage* page, GraphicsContext& context)
{
    // poppler draws the crop box, rotation applied, in a y-down space whose
    // origin is the top left of the upright page.
    double width = 0, height = 0;
    poppler_page_get_size(page, &width, &height);
    cairo_t* cr = GraphicsInternals::native(context);
    cairo_save(cr);
    // Maps poppler's y = 0 to the page height and its y = height to 0. The save and restore around
    // it keep this change from reaching later drawing.
    if (context.isFlipped()) {
        cairo_translate(cr, 0, height);
        cairo_scale(cr, 1, -1);
    }
    poppler_page_render(page, cr);
    cairo_restore(cr);
    // A cairo context keeps its first error, so one check at the end covers all the calls above,
    // and also an error the context already had on entry.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw PdfError("the page could not be drawn");
}

} // namespace tanu::platform
