#pragma once

#include "core/Models/CompressionOutput.h"
#include "core/Models/PDFCompressionProfile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// Rebuilds a document with every page replaced by one JPEG picture of it,
// rendered at the profile's resolution and quality. The JPEG bytes go into
// the page as they are. Keeps the title, author, subject, creator and
// keywords unless told to scrub them (then the file has no information,
// producer or date at all).
class PDFCompressionEngine {
  public:
    // Called after each page with (pages finished, total pages), on the
    // compressing thread.
    using ProgressCallback = std::function<void(int64_t finished, int64_t total)>;

    // `originalByteCount` is the input size for the statistics; without it,
    // the size of the document's own bytes. Throws VORUdovarError:
    // documentLocked, emptyDocument, failedToRenderPage, failedToCreatePDFContext,
    // failedToEncodeImage.
    static CompressionOutput compress(const platform::PdfDocument& document, std::optional<int64_t> originalByteCount,
                                      const PDFCompressionProfile& profile, bool scrubMetadata,
                                      const ProgressCallback& onProgress = {});
    // Also failedToLoadDocument("Invalid PDF data").
    static CompressionOutput compress(const std::vector<uint8_t>& data, const PDFCompressionProfile& profile,
                                      bool scrubMetadata, const ProgressCallback& onProgress = {});
    // Also the file-reading error (platform::FileError), unchanged.
    static CompressionOutput compress(const std::filesystem::path& url, const PDFCompressionProfile& profile,
                                      bool scrubMetadata, const ProgressCallback& onProgress = {});
};

} // namespace tanu::core
