#pragma once

#include <cstdint>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Rebuilds a document with its pages drawn as they are (vectors, upright at
// the size of their crop boxes) into a new PDF that carries no document
// information: Title, Author, Subject, Creator and Keywords are written
// blank, and there is no producer, no date and no XMP metadata.
class PDFMetadataScrubber {
  public:
    // Throws VORUdovarError: documentLocked, emptyDocument, failedToCreatePDFContext.
    // The document is not changed.
    static std::vector<uint8_t> scrub(const platform::PdfDocument& document);
    // Also failedToLoadDocument("Invalid PDF data") for bytes that are not a PDF.
    static std::vector<uint8_t> scrub(const std::vector<uint8_t>& data);
    // The same from a document the caller owns and gives up: its annotations
    // are drawn into its pages in place instead of into a copy. For a caller
    // that writes the bytes through the output policy, which reads them back:
    // they are not read back here as well.
    static std::vector<uint8_t> scrubConsuming(platform::PdfDocument& document);
};

} // namespace tanu::core
