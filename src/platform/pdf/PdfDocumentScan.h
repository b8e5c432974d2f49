#pragma once

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {

// What the reading jobs need of a PDF file — its page count, information,
// outline and annotations — read on every core without the document model
// PdfDocument builds.
//
// Which library reads what (measured on a 2,415-page, 6.5 MB manual with
// 59,470 objects in 565 object streams, 1,426 bookmarks to named
// destinations, one thread):
// - Opening: poppler 8 ms, qpdf 9-10 ms (both read the cross-reference stream).
// - Page count: poppler reads the root's /Count, no page; qpdf's page list
//   reads all 2,415 page objects, and with them 417 of the object streams:
//   550 ms the first time.
// - Page 1 by the tree's counts in qpdf: 6 ms (5 levels of 6 kids).
// - Text, rendering, search, the first page: poppler from the file's own
//   bytes (PdfPageReader): 5.4 s for the whole file's text, 2.6 ms for page 1.
// - Outline with its named destinations: poppler 333 ms (it reads the whole
//   page tree). qpdf: 28 ms for the items, 68 ms for the name tree, and about
//   350 ms for the destination arrays themselves, which lie in the object
//   streams of their pages; about 60 ms once the page objects are read.
// - Annotations of every page: poppler 244 ms; qpdf 120 ms after the page
//   objects, most of it on the index pages (13,000 links in 80 pages).
// So information, outline and notes are read here, by qpdf, where the cost
// is the object streams: the page tree is cut into runs of a few pages that
// worker threads read with the rules of the page-tree rebuild, each with a
// qpdf reader of its own over the same bytes (a reader is never shared
// between threads); meanwhile this thread reads the outline's items, whose
// names the workers look up in the name tree between runs, and leaves the
// destination arrays, which lie in the object streams of their pages: a
// worker's reader reads those of the streams of its pages once the look-ups
// are done, and then those no reader took. The results are put together in
// page order and are exactly PdfDocument's for the same file. A reader keeps
// everything it read, and asked for one object of an object stream qpdf
// reads every object in it: the objects of a whole file take nearly 30
// times its size. So the page objects, their annotations and the
// destinations are parsed one by one from their streams, and the
// annotations let go once read: no reader holds more than the page objects
// it read and what lies around the outline's items and names.
//
// Only for files PdfDocument reads as they are: a repair, a password, a
// missing header, any warning of a reader, or a page tree that does not
// hold together (a loop, a shared node, a page listed twice, a wrong count,
// kids that are not pages or nodes, a catalog leading to a node below the
// top) or that reading it changes (a node below the top with a key no
// page inherits) gives no scan, and the job opens a
// PdfDocument, which reads such files the tolerant way.
//
// Immutable once read: usable from any thread.
class PdfDocumentScan {
  public:
    struct Parts {
        bool annotations = true; // every page's annotations
        bool outline = true;
        // Where the outline's items lead. Without it an item has its
        // destination and action as in the file, both leading nowhere
        // (PdfDestination::Kind::none): enough to count or list the items.
        bool destinations = true;
        // Only the page count: each page object is let go once it is read.
        bool pageTreeAlone() const { return !annotations && !outline; }
    };

    // None when the bytes are not read as they are (see above); never throws.
    // `threads` 0: one per core.
    static std::unique_ptr<PdfDocumentScan> read(std::shared_ptr<const std::vector<std::uint8_t>> bytes, Parts parts,
                                                 int threads = 0);
    ~PdfDocumentScan();
    PdfDocumentScan(const PdfDocumentScan&) = delete;
    PdfDocumentScan& operator=(const PdfDocumentScan&) = delete;

    int pageCount() const;
    // As PdfDocument::info().
    std::optional<std::string> info(const std::string& key) const;
    // As PdfDocument::outlineRoot(); none when not read.
    const std::optional<PdfOutlineNode>& outlineRoot() const;
    // As PdfPage::annotations() of the page at `index`; empty when not read.
    const std::vector<PdfAnnotation>& annotations(int index) const;

    struct Impl;

  private:
    explicit PdfDocumentScan(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace tanu::platform
