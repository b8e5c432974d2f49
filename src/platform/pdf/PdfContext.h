#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/GraphicsContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tanu::platform {

class PdfPage;

// An in-memory PDF being drawn page by page.
//
// Each page has its own media box. While a page is open, context() draws on
// it in page space: points, origin at the bottom left of the media box, y up.
// Source pages placed with drawPage() go in as form XObjects (exact vectors,
// no re-rendering), beneath what the context draws on that page. Everything
// the context draws over all pages lands in one file, so fonts and images are
// embedded once.
class PdfContext {
  public:
    struct Info {
        // Document information entries written exactly as given (an empty
        // value is written as an empty string), e.g. {"Title", "Report"}.
        std::vector<std::pair<std::string, std::string>> entries;
        // When false the file carries only `entries`: no producer, no dates,
        // no XMP metadata or private application data on any object.
        bool keepProducerAndDates = true;
    };

    // Throws GraphicsError when the drawing surface cannot be made.
    PdfContext();
    explicit PdfContext(Info info);
    ~PdfContext();
    PdfContext(const PdfContext&) = delete;
    PdfContext& operator=(const PdfContext&) = delete;

    // Starts a page; an open page is ended first. Throws GraphicsError for a
    // box that is empty, not finite or larger than 14,400 points a side.
    void beginPage(const Rect& mediaBox);
    // The open page's drawing context. Throws GraphicsError when no page is open.
    GraphicsContext& context();
    // Places `page` upright (crop box, rotation applied) so that its upright
    // size fills (0, 0, width, height) of the current space of context().
    // The source page's document must stay unchanged until close().
    void drawPage(const PdfPage& page);
    // Places a JPEG picture so that it fills `rect` of the current space of
    // context(), beneath what the context draws on the page: the JPEG data
    // goes into the file as it is (grey and colour; CMYK data is decoded and
    // its pixels drawn as context().drawImage draws them). Until close() the
    // data waits in a temporary file, not in memory (in memory when no
    // temporary file can be had). Throws GraphicsError for bytes that are
    // not a usable JPEG file.
    void drawJpeg(std::vector<uint8_t> jpeg, const Rect& rect);
    void endPage();
    int pageCount() const;

    // Ends the open page, finishes the file and returns its bytes. The context
    // cannot be drawn on afterwards. Throws GraphicsError.
    std::vector<uint8_t> close();

    struct Placement;
    struct PlacedJpeg;

  private:
    friend struct PlatformInternals;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tanu::platform
