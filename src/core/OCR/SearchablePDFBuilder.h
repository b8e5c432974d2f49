#pragma once

#include "core/Models/SearchablePDFResult.h"
#include "kit/Vision/TanuOCRLine.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"
#include "platform/pdf/SearchablePageWriter.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Turns a PDF into one whose every page is a JPEG picture of the input page
// with the recognized text on top as an invisible, searchable layer.
//
// Each page is rasterised upright, read by the text recognizer, encoded as
// JPEG and written as a page of its upright size showing only that picture,
// each recognized line set over its box in invisible text. The new document
// holds these pages alone: no annotations, links, outline, form fields,
// document information or page rotation of the input.
//
// Pages are done on every core, each worker with a recognizer of its own
// (started once per worker), and written in page order; a few pages'
// pictures are in memory at a time, plus the growing output.
class SearchablePDFBuilder {
  public:
    // Called once per finished page with (pages done, total pages), on the
    // caller's thread.
    using ProgressCallback = std::function<void(std::int64_t done, std::int64_t total)>;

    // Errors (VORUdovarError unless stated): documentLocked, emptyDocument,
    // failedToCreatePDFContext, failedToRenderPage, failedToEncodeImage, the
    // rasteriser's and encoder's errors, and platform::OcrError when every
    // recognition attempt fails. No partial result on any error.
    static SearchablePDFResult buildSearchablePDF(const platform::PdfDocument& document, double dpi, double jpegQuality,
                                                  const std::vector<std::string>& languages, bool accurate,
                                                  const ProgressCallback& onProgress = nullptr);
    // Also failedToLoadDocument("Invalid PDF data") for bytes that are not a PDF.
    static SearchablePDFResult buildSearchablePDF(const platform::Bytes& data, double dpi, double jpegQuality,
                                                  const std::vector<std::string>& languages, bool accurate,
                                                  const ProgressCallback& onProgress = nullptr);
    // Also platform::FileError when the file cannot be read.
    static SearchablePDFResult buildSearchablePDF(const std::filesystem::path& file, double dpi, double jpegQuality,
                                                  const std::vector<std::string>& languages, bool accurate,
                                                  const ProgressCallback& onProgress = nullptr);

    // How the invisible text of a page is placed, in page points (y up):
    // each line's text, trimmed and followed by one space, on the bottom of
    // its box raised by the font's descent, at 0.84 × the box height (at
    // least 4 points), stretched or squeezed to the box's width (by at most
    // 6 and at least 0.15 times). Blank lines are left out.
    static std::vector<platform::SearchablePageWriter::TextRun>
    invisibleTextLayout(const std::vector<kit::TanuOCRLine>& lines, platform::Size pageSize);
};

} // namespace tanu::core
