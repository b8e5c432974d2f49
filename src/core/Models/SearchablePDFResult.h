#pragma once

#include "platform/io/Bytes.h"

#include <cstdint>
#include <string>

namespace tanu::core {

// The searchable PDF with what recognition found.
struct SearchablePDFResult {
    platform::Bytes pdfData;
    std::int64_t pageCount = 0;
    std::int64_t recognizedLineCount = 0;
    std::string extractedText;
};

} // namespace tanu::core
