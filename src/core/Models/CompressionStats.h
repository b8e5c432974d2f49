#pragma once

#include "core/Models/PDFCompressionProfile.h"

#include <cstdint>

namespace tanu::core {

// The figures of one compression run.
struct CompressionStats {
    std::int64_t originalBytes = 0;
    std::int64_t compressedBytes = 0;
    std::int64_t pageCount = 0;
    PDFCompressionProfile profile = PDFCompressionProfile::ebook150DPI();
    bool metadataScrubbed = false;

    // Negative when the result is larger.
    std::int64_t savedBytes() const { return originalBytes - compressedBytes; }
    // 0 when originalBytes is 0 or less; negative when the result is larger.
    double savingsPercent() const
    {
        if (originalBytes <= 0)
            return 0;
        return (static_cast<double>(originalBytes) - static_cast<double>(compressedBytes)) /
               static_cast<double>(originalBytes) * 100.0;
    }

    friend bool operator==(const CompressionStats&, const CompressionStats&) = default;
};

} // namespace tanu::core
