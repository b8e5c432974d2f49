/*
 * Extracts a PDF's annotation notes and renders them as Markdown, printed as text or put in a JSON
 * object with their count. The notes come from a scan where there is one and from the opened
 * document otherwise; both paths fill the same two variables, so the output step does not depend
 * on the source.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf notes <file.pdf>`: the annotation notes as Markdown.
int runNotesCommand(CommandContext& context)
{
    // The title is the file name as typed, extension included.
    std::string title = std::filesystem::path(context.argument(1)).filename().string();
    std::vector<core::PDFExtractedAnnotationNote> notes;
    std::string markdown;
    auto read = [&](const auto& source) {
        notes = core::PDFBatesCropAndOutlineEngine::extractAnnotationNotes(source);
        markdown = core::PDFBatesCropAndOutlineEngine::exportNotesAsMarkdown(source, title);
    };
    std::unique_ptr<platform::PdfDocument> document;
    if (auto scan = scanDocument(context, context.path(1), {.outline = false}, document)) {
        read(*scan);
    } else {
        // Must come before the read: scanDocument hands back a locked document without failing, as
        // the info command needs it to.
        failIfLocked(context, *document);
        read(*document);
    }
    context.keepUntilExit(std::move(document));
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("count", static_cast<long long>(notes.size()));
        result.set("markdown", markdown);
        result.set("summary", fmt::format("Exported {} annotation note(s) as Markdown", notes.size()));
        context.emitJSON(result);
    } else {
        context.printLine(neutralizeControlCharacters(markdown));
    }
    return 0;
}

} // namespace tanu::cli::commands
