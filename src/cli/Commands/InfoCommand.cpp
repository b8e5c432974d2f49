#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfDocumentScan.h"

#include <fmt/format.h>

#include <system_error>

namespace tanu::cli::commands {

// `tanupdf info <file.pdf>`: pages, size, protection, title, author, bookmark and note counts.
int runInfoCommand(CommandContext& context)
{
    auto path = context.path(1);
    std::string title, author;
    std::vector<core::PDFOutlineItem> bookmarks;
    std::vector<core::PDFExtractedAnnotationNote> notes;
    int pageCount = 0;
    bool encrypted = false, locked = false;
    auto read = [&](const auto& source) {
        title = source.info(platform::PdfInfoKey::title).value_or("");
        author = source.info(platform::PdfInfoKey::author).value_or("");
        bookmarks = core::PDFBatesCropAndOutlineEngine::extractBookmarks(source);
        notes = core::PDFBatesCropAndOutlineEngine::extractAnnotationNotes(source);
        pageCount = source.pageCount();
    };
    // A scanned file is one that needs no password.
    if (auto scan = scanDocument(context, path, true, true)) {
        read(*scan);
    } else {
        auto document = openDocument(context, path);
        read(*document);
        encrypted = document->isEncrypted();
        locked = document->isLocked();
        context.keepUntilExit(std::move(document));
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    long long byteSize = ec ? 0 : static_cast<long long>(size);

    std::string summary = fmt::format("{}: {} page(s), {} bytes, {} bookmark(s), {} note(s)", path.filename().string(),
                                      pageCount, byteSize, bookmarks.size(), notes.size());
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("file", path.string());
        result.set("pageCount", pageCount);
        result.set("byteSize", byteSize);
        result.set("isEncrypted", encrypted);
        result.set("isLocked", locked);
        result.set("title", title);
        result.set("author", author);
        result.set("bookmarkCount", static_cast<long long>(bookmarks.size()));
        result.set("annotationNoteCount", static_cast<long long>(notes.size()));
        result.set("summary", summary);
        context.emitJSON(result);
    } else {
        context.printLine(neutralizeControlCharacters(summary));
    }
    return 0;
}

} // namespace tanu::cli::commands
