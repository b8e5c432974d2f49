/*
 * Gathers a PDF's page count, byte size, protection state, title, author and counts of bookmarks
 * and notes, and reports them as one line of text or a JSON object. It tries a scan first; without
 * one it uses the opened document, the source here that can tell an encrypted or locked file. The
 * same generic reader fills the local variables from either source, and the output step works from
 * those variables.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include <fmt/format.h>

#include <optional>
#include <system_error>

namespace tanu::cli::commands {

// `tanupdf info <file.pdf>`: pages, size, protection, title, author, bookmark and note counts.
int runInfoCommand(CommandContext& context)
{
    auto path = context.path(1);
    std::string title, author;
    std::vector<core::PDFOutlineItem> bookmarks;
    std::vector<core::PDFExtractedAnnotationNote> notes;
    std::optional<int> pageCount;
    bool encrypted = false, locked = false;
    // Generic because a scan and an opened document answer the same calls. It is not run on a
    // locked document, so the title, author and both lists then stay empty.
    auto read = [&](const auto& source) {
        title = source.info(platform::PdfInfoKey::title).value_or("");
        author = source.info(platform::PdfInfoKey::author).value_or("");
        bookmarks = core::PDFBatesCropAndOutlineEngine::extractBookmarks(source);
        notes = core::PDFBatesCropAndOutlineEngine::extractAnnotationNotes(source);
        pageCount = source.pageCount();
    };
    // A scanned file is one that needs no password. Counting the bookmarks
    // needs no destinations.
    std::unique_ptr<platform::PdfDocument> document;
    // A null scan means `document` was set, so the pointer is dereferenced in the else branch
    // alone.
    if (auto scan = scanDocument(context, path, {.destinations = false}, document)) {
        read(*scan);
    } else {
        encrypted = document->isEncrypted();
        locked = document->isLocked();
        // A locked file's information, outline and notes are not known
        // without the password; its page count may be.
        if (locked)
            pageCount = document->pageCountWithoutPassword();
        else
            read(*document);
    }
    context.keepUntilExit(std::move(document));
    std::error_code ec;
    // The error_code form does not throw for a file system error: a size that cannot be read is
    // reported as 0 and the command still succeeds.
    auto size = std::filesystem::file_size(path, ec);
    long long byteSize = ec ? 0 : static_cast<long long>(size);

    std::string summary =
        !locked     ? fmt::format("{}: {} page(s), {} bytes, {} bookmark(s), {} note(s)", path.filename().string(),
                                  pageCount.value_or(0), byteSize, bookmarks.size(), notes.size())
        : pageCount ? fmt::format("{}: locked by a password, {} page(s), {} bytes", path.filename().string(),
                                  *pageCount, byteSize)
                    : fmt::format("{}: locked by a password, {} bytes", path.filename().string(), byteSize);
    // An absent count becomes a default-made Json instead of 0, so that a consumer can tell
    // unknown from none: a locked file gives this for bookmarks and notes, an unlocked file
    // without bookmarks gives 0.
    auto countOrNull = [](std::optional<long long> count) { return count ? platform::Json(*count) : platform::Json(); };
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("file", path.string());
        result.set("pageCount", countOrNull(pageCount));
        result.set("byteSize", byteSize);
        result.set("isEncrypted", encrypted);
        result.set("isLocked", locked);
        result.set("title", title);
        result.set("author", author);
        result.set("bookmarkCount", countOrNull(locked ? std::nullopt : std::optional<long long>(bookmarks.size())));
        result.set("annotationNoteCount", countOrNull(locked ? std::nullopt : std::optional<long long>(notes.size())));
        result.set("summary", summary);
        context.emitJSON(result);
    } else {
        context.printLine(neutralizeControlCharacters(summary));
    }
    return 0;
}

} // namespace tanu::cli::commands
