#pragma once

#include "platform/crypto/Uuid.h"
#include "platform/io/Bytes.h"

#include <vector>

namespace tanu::core {

// What a burn-in produced: the new document's bytes, and the items that were
// not drawn because their page index is at or beyond the page count (in
// list order), so the caller can tell the user.
struct PDFEditCommitResult {
    platform::Bytes data;
    std::vector<platform::Uuid> undrawnItemIDs;
};

} // namespace tanu::core
