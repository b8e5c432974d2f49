#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFPageOperationsService.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf split <in.pdf> <range> <out.pdf>`: the selected pages in a new
// file, built in memory and written atomically; the input is never the output.
int runSplitCommand(CommandContext& context)
{
    auto input = context.path(1);
    const std::string& range = context.argument(2);
    auto output = context.outputPath(3);
    context.refuseOutputOver(output, {input});
    auto document = openDocument(context, input);
    // Made of the input itself (then null) where it can be, else of copies of its pages.
    auto result = callEngine(context, [&] { return core::PDFPageOperationsService::splitInPlace(document, range); });
    int pages = result->pageCount();
    writeResult(context, output, *result, {document ? document.get() : result.get()}, {input}, pages,
                "Failed to write split PDF to " + output.string());
    if (context.json()) {
        platform::Json json = platform::Json::object();
        json.set("ok", true);
        json.set("output", output.string());
        json.set("range", range);
        json.set("pageCount", pages);
        json.set("summary", fmt::format("Split pages '{}' ({} pages) -> {}", range, pages, output.filename().string()));
        context.emitJSON(json);
    } else {
        context.printLine(fmt::format("Split pages '{}' ({} pages) -> {}", shown(range), pages, shown(output)));
    }
    context.keepUntilExit(std::move(result));
    context.keepUntilExit(std::move(document));
    return 0;
}

} // namespace tanu::cli::commands
