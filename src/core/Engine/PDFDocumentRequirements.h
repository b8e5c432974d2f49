#pragma once

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::core {

// The first test of every engine operation that takes a document: a locked
// document is refused with documentLocked, then one without pages with
// emptyDocument. Returns the page count.
int requireUnlockedWithPages(const platform::PdfDocument& document);

} // namespace tanu::core
