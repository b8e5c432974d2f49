#pragma once

#include "platform/crypto/Uuid.h"
#include "platform/io/Bytes.h"

#include <string>

namespace tanu::kit {

// One image attached to a feedback note.
struct TanuFeedbackScreenshot {
    platform::Uuid id = platform::Uuid::random();
    std::string filename; // sent in the part header
    std::string mimeType; // "image/png" …
    platform::Bytes data;

    // The byte count as a short file-size text ("1.5 MB").
    std::string formattedSize() const;
};

} // namespace tanu::kit
