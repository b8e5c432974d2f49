/*
 * Collects the outline of one PDF as a flat list of items and prints it as JSON or as indented
 * text. The items come from a scan of the file when one is available, otherwise from the opened
 * document. Nesting survives only as a depth value on each item.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFBatesCropAndOutlineEngine.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf bookmarks <file.pdf>`: the outline, one indented line per item.
int runBookmarksCommand(CommandContext& context)
{
    std::vector<core::PDFOutlineItem> items;
    std::unique_ptr<platform::PdfDocument> document;
    // The outline needs no annotations, so the scan is told to leave them out. Without a scan, the
    // document filled in by this call is used, and a locked one ends the command before its
    // outline is read.
    if (auto scan = scanDocument(context, context.path(1), {.annotations = false}, document)) {
        items = core::PDFBatesCropAndOutlineEngine::extractBookmarks(*scan);
    } else {
        failIfLocked(context, *document);
        items = core::PDFBatesCropAndOutlineEngine::extractBookmarks(*document);
    }
    context.keepUntilExit(std::move(document));
    if (context.json()) {
        platform::Json list = platform::Json::array();
        for (const auto& item : items) {
            platform::Json entry = platform::Json::object();
            entry.set("title", item.title);
            // JSON writes -1 for an item without a page, where the text output shows a dash.
            entry.set("page", static_cast<long long>(item.pageNumber.value_or(-1)));
            entry.set("depth", static_cast<long long>(item.depth));
            list.push_back(entry);
        }
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("count", static_cast<long long>(items.size()));
        result.set("bookmarks", list);
        result.set("summary", fmt::format("{} outline bookmark(s)", items.size()));
        context.emitJSON(result);
        return 0;
    }
    // Only text mode gets here; JSON mode reports an empty outline as count 0 with an empty array.
    if (items.empty()) {
        context.printLine("No outline bookmarks found.");
        return 0;
    }
    for (const auto& item : items) {
        std::string line;
        // Two spaces per level: depth 0 starts at the margin, depth 2 after four spaces.
        for (std::int64_t i = 0; i < item.depth; ++i)
            line += "  ";
        line += "\u2022 " + item.title + " (";
        line += item.pageNumber ? fmt::format("p.{}", *item.pageNumber) : std::string("\u2014");
        line += ")";
        context.printLine(neutralizeControlCharacters(line));
    }
    return 0;
}

} // namespace tanu::cli::commands
