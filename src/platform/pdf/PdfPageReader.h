#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/pdf/PdfPage.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tanu::platform {

class GraphicsContext;

// A read-only view of PDF bytes for showing pages: rendering, page sizes,
// text selection and links, straight from the renderer without the
// document structure PdfDocument builds, so it opens in milliseconds even
// for thousands of pages. Page sizes are read as pages are asked for. A
// page's content is measured against the layer's content budget before it
// is drawn or read, as PdfPage does; a page over it fails instead.
//
// Not thread-safe: one reader is used by one thread; open one per thread.
class PdfPageReader {
  public:
    enum class Failure { none, unreadable, locked };

    // None when the bytes cannot be read; `failure` tells why. The page
    // `firstPage`, when given, is found, checked (readsAsIs) and measured
    // against the content budget while the bytes are opened, so the first
    // page a caller shows or reads is ready as soon as the reader is.
    //
    // The document's objects are read `alongside` the renderer's opening,
    // on a thread of the reader's own, or all `onThisThread`: then the
    // reader never starts a thread, for a process that forks workers
    // inheriting it (a process forks only while it runs one thread).
    enum class Opening { alongside, onThisThread };
    // What the reader is for. A reader of the pages' `text` (pageCount,
    // readText, readsAsIs and the checks) opens the bytes with the text
    // reader instead of the renderer, and the renderer only when something
    // else is first asked of it: a text job does not load the rendering
    // libraries nor read the file a third time.
    enum class Use { pages, text };
    static std::unique_ptr<PdfPageReader> open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               Failure* failure = nullptr, int firstPage = -1,
                                               Opening opening = Opening::alongside, Use use = Use::pages);
    // The same over the file itself, mapped into memory (see MappedFile):
    // only what the pages read is brought in, so one page of a long file
    // does not pay for reading all of it. None, `failure` unreadable, for a
    // file that cannot be mapped.
    static std::unique_ptr<PdfPageReader> openFile(const std::filesystem::path& path, Failure* failure = nullptr,
                                                   int firstPage = -1, Use use = Use::pages);
    ~PdfPageReader();
    PdfPageReader(const PdfPageReader&) = delete;
    PdfPageReader& operator=(const PdfPageReader&) = delete;

    int pageCount() const;
    // As PdfPage::uprightSize(); {1, 1} for an index out of range.
    Size uprightSize(int index) const;
    // As PdfPage::drawUpright(). Throws PdfError (also for an index out of
    // range), PdfContentLimitError for a page over the content budget.
    void drawUpright(int index, GraphicsContext& context) const;
    // As PdfPage::links(), selectedText(), selectionAreas(), text() and
    // find(); empty out of range or over the content budget.
    std::vector<PdfLink> links(int index) const;
    std::string selectedText(int index, Point from, Point to) const;
    std::vector<Rect> selectionAreas(int index, Point from, Point to) const;
    std::string text(int index) const;
    std::vector<Rect> find(int index, const std::string& needle, bool caseSensitive = false) const;
    // As PdfPage::readText(): throws PdfContentLimitError past the content
    // budget, PdfError when the page cannot be read.
    std::string readText(int index) const;

    // Whether page `index` is read from these bytes as PdfDocument reads it
    // from the same file: the file needs no repair and no password, the page
    // tree holds together on the way to the page (see soundPageAt) and its
    // count is the renderer's, and the page's crop box is not empty.
    // PdfDocument reads any other file through a repaired copy, so a job
    // that must give PdfDocument's results uses this reader only for pages
    // where this holds.
    bool readsAsIs(int index) const;
    // readsAsIs() for a job that does not check every page of the file: also
    // every page before this one is where the tree's counts put it (see
    // soundNodesBeside), which the checks of the other pages prove for a job
    // that reads them all. Costs one walk of the pages before it.
    bool readsAloneAsIs(int index) const;

    // Reads the renderer's list of pages, or with `text` the text reader's
    // (readText reads through it alone), as far as page `index` now (each
    // reads it as far as the pages asked for otherwise), so that worker
    // processes forked afterwards share it instead of each reading its own.
    void readPageLists(int index, bool text) const;

    // Lets go of the document structure read for the pages so far (the
    // objects that checking and measuring them read: most of the memory a
    // reader holds after many pages), which it keeps otherwise for the
    // pages it reads next; the next page reads what it needs anew, with the
    // same results. For a job that reads each page once. The renderer's
    // own caches stay: its fonts and page list cost more to read again
    // than they hold.
    void forget() const;
    // Lets go of the page kept from the last drawing (see drawUpright): its
    // objects and the layout of its text, as much memory as a page's
    // picture. For a reader that waits for its next work.
    void forgetDrawnPage() const;

  private:
    PdfPageReader();
    // The document's objects, read when first needed.
    struct Structure;
    Structure& structure() const;
    static std::unique_ptr<Structure> readStructure(const std::uint8_t* data, std::size_t size, int preparedPage);
    static std::unique_ptr<PdfPageReader> open(std::shared_ptr<const void> owner, const std::uint8_t* data,
                                               std::size_t size, Failure* failure, int firstPage, Opening opening,
                                               Use use);
    // Throws PdfContentLimitError when the page's content is over the budget.
    void measure(int index) const;
    bool withinBudget(int index) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The bytes of a PDF with the font programs embedded in it (the streams of
// its fonts' /FontFile, /FontFile2 and /FontFile3) stored decoded, appended
// to them as an incremental update: the same document, whose text reads
// alike. The renderer keeps no font from one page to the next and decodes
// every font a page uses again for it; from plain programs it reads R's
// extensions manual in half the time. The bytes as they are when the file
// is protected, damaged or linearized, when a font program does not decode,
// when the programs would decode to more than `budget` bytes, and when there
// is nothing to decode.
std::shared_ptr<const std::vector<std::uint8_t>>
withFontProgramsDecoded(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t budget = std::size_t(64)
                                                                                                     << 20);

} // namespace tanu::platform
