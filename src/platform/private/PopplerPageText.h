#pragma once

// Internal to the platform layer: the plain text of pages, shared by PdfPage
// (over a document's snapshot) and PdfPageReader (over bytes alone).

#ifndef TANU_PLATFORM_INTERNAL
#error "PopplerPageText.h is private to the platform layer"
#endif

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace poppler {
class document;
}

namespace tanu::platform {

// The text of the pages of PDF bytes as poppler's text output reads it: the
// blocks of a page in reading order, each line in logical order, also a
// right-to-left one (Hebrew, Arabic, ...), with the spaces between its
// words; one line break between lines. The renderer's selection, which
// gives a page's text otherwise, starts each line at its left: it drops
// right-to-left lines at the top and bottom of a page, reverses the order
// of their words and loses a space. Used by one thread.
class PopplerPageText {
  public:
    // Over bytes that outlive it, read when the first text is asked for.
    PopplerPageText(const void* data, std::size_t size);
    ~PopplerPageText();
    PopplerPageText(const PopplerPageText&) = delete;
    PopplerPageText& operator=(const PopplerPageText&) = delete;

    // The text of page `index` (0-based), empty out of range; none for
    // bytes poppler's text output does not take (over 2 GiB), whose text
    // is the renderer's (popplerText). Throws PdfError when the bytes
    // cannot be read.
    std::optional<std::string> text(int index);
    // Reads the list of pages as far as page `index` now (text() reads it
    // as far as the pages asked for). Throws as text().
    void readPageList(int index);

    // Reads the bytes now, for a reader that opens with them: none for bytes
    // poppler's text output does not take, else whether they were read and
    // need no password.
    enum class Opened { readable, unreadable, locked };
    std::optional<Opened> open();
    // The number of pages; 0 before open() gave readable.
    int pageCount() const;

  private:
    // False for bytes poppler's text output does not take.
    bool load();
    const char* data_;
    std::size_t size_;
    std::unique_ptr<poppler::document> document_;
};

} // namespace tanu::platform
