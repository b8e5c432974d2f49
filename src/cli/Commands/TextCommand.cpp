#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFPageRangeParser.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf text <file.pdf> [--pages R]`: the plain text of all or the chosen pages.
int runTextCommand(CommandContext& context)
{
    auto document = openDocument(context, context.path(1));
    std::vector<std::int64_t> indices;
    if (auto pages = context.flag("--pages")) {
        indices = callEngine(context, [&] { return core::PDFPageRangeParser::parse(*pages, document->pageCount()); });
    } else {
        for (int i = 0; i < document->pageCount(); ++i)
            indices.push_back(i);
    }
    std::string text;
    bool first = true;
    for (std::int64_t index : indices) {
        auto page = document->page(static_cast<int>(index));
        if (!page)
            continue;
        std::string pageText;
        try {
            pageText = page->readText();
        } catch (const std::exception& e) {
            // One page that cannot be read does not cost the others.
            context.reportPageError(index + 1, e.what());
            continue;
        }
        if (pageText.empty())
            continue;
        if (!first)
            text += "\n\n";
        text += pageText;
        first = false;
    }
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", !context.hasPageErrors());
        if (context.hasPageErrors()) result.set("pageErrors", context.pageErrors());
        result.set("pagesExtracted", static_cast<long long>(indices.size()));
        result.set("text", text);
        result.set("summary", fmt::format("Extracted {} characters from {} page(s)",
                                          platform::unicode::graphemeCount(text), indices.size()));
        context.emitJSON(result);
    } else {
        context.printLine(neutralizeControlCharacters(text));
    }
    return context.hasPageErrors() ? 1 : 0;
}

} // namespace tanu::cli::commands
