#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"
#include "platform/pdf/PdfDocument.h"

#include <fmt/format.h>

#include <system_error>

namespace tanu::cli::commands {

// `tanupdf info <file.pdf>`: pages, size, protection, title, author, bookmark and note counts.
int runInfoCommand(CommandContext& context)
{
    auto path = context.path(1);
    auto document = openDocument(context, path);
    std::string title = document->info(platform::PdfInfoKey::title).value_or("");
    std::string author = document->info(platform::PdfInfoKey::author).value_or("");
    auto bookmarks = core::PDFBatesCropAndOutlineEngine::extractBookmarks(*document);
    auto notes = core::PDFBatesCropAndOutlineEngine::extractAnnotationNotes(*document);
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    long long byteSize = ec ? 0 : static_cast<long long>(size);

    std::string summary = fmt::format("{}: {} page(s), {} bytes, {} bookmark(s), {} note(s)", path.filename().string(),
                                      document->pageCount(), byteSize, bookmarks.size(), notes.size());
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("file", path.string());
        result.set("pageCount", document->pageCount());
        result.set("byteSize", byteSize);
        result.set("isEncrypted", document->isEncrypted());
        result.set("isLocked", document->isLocked());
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
