#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {

class GraphicsContext;

// A link area of a page: where it lies (upright page space: points, y up,
// origin at the bottom left of the upright crop box) and what it opens.
struct PdfLink {
    Rect area;
    // The page it goes to inside the document (kind none when it goes elsewhere).
    int targetPageIndex = -1;
    // The address of a URI action, as written.
    std::optional<std::string> uri;
};

// One annotation of a page, as stored in its /Annots array.
struct PdfAnnotation {
    // The /Subtype name as written, with its leading "/" ("/Text"); none when absent.
    std::optional<std::string> subtype;
    std::optional<std::string> contents; // /Contents, UTF-8
    std::optional<std::string> author;   // /T, UTF-8
    Rect rect;                           // /Rect in page space
};

// A page of a PdfDocument. A light handle: copies refer to the same page, and
// a page keeps its document's data alive. Use it on its document's thread.
class PdfPage {
  public:
    // The page's 0-based position in its document; -1 once it was removed.
    int index() const;

    // Boxes in default user space (points, y up), standardised. The media box
    // is inherited through the page tree; the crop box is the /CropBox
    // (inherited) clipped to the media box, or the media box when absent. An
    // empty crop box is returned as it is.
    Rect mediaBox() const;
    Rect cropBox() const;
    void setMediaBox(const Rect& box);
    void setCropBox(const Rect& box);

    // /Rotate (inherited), normalised into 0...359.
    int rotation() const;
    // Stores the rotation normalised into 0...359 on the page itself.
    void setRotation(int degrees);

    // The page as a reader sees it: the crop box (the media box when the crop
    // box is empty), sides exchanged for a rotation of 90 or 270, each side at
    // least 1 point.
    Size uprightSize() const;
    // The box the upright size measures (crop box, or media box when it is empty).
    Rect visibleBox() const;

    // Plain text of the page in reading order; empty when it has none.
    // Throws PdfContentLimitError for a page whose content is beyond what one
    // page may make the program process (256 MiB decoded, 20,000,000
    // operators, states saved 10,000 deep), PdfError when it cannot be read.
    std::string readText() const;
    // readText(), with any failure giving an empty text.
    std::string text() const;
    // Rectangles of every match of `needle` in upright page space (points, y
    // up, origin at the bottom left of the upright crop box). Case-insensitive
    // unless asked.
    std::vector<Rect> find(const std::string& needle, bool caseSensitive = false) const;

    std::vector<PdfAnnotation> annotations() const;

    // Every link of the page, in the order the page lists them.
    std::vector<PdfLink> links() const;

    // The text a reader selects by dragging from `from` to `to` (upright
    // page space, y up), glyph by glyph in reading order, and the areas it
    // covers (same space). Empty when nothing lies between the points.
    std::string selectedText(Point from, Point to) const;
    std::vector<Rect> selectionAreas(Point from, Point to) const;

    // Rasterises the crop box, rotation applied, into `context`, whose current
    // space must be the upright page space: points, y up, origin at the
    // bottom left of the upright crop box. Throws PdfError when the page
    // cannot be rendered (PdfContentLimitError past the content budget).
    void drawUpright(GraphicsContext& context) const;

  private:
    // The page's object and its document, private to the platform layer
    // (PdfDocumentImpl.h), which alone makes pages over them.
    friend struct PlatformInternals;
    struct Impl;
    explicit PdfPage(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<Impl> impl_;
};

} // namespace tanu::platform
