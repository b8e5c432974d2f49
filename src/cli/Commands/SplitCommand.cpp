#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFPageOperationsService.h"
#include "platform/io/FileIO.h"
#include "platform/pdf/PdfDocument.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf split <in.pdf> <range> <out.pdf>`: the selected pages in a new
// file, built in memory and written atomically; the input is never the output.
int runSplitCommand(CommandContext& context)
{
    auto input = context.path(1);
    const std::string& range = context.argument(2);
    auto output = context.path(3);
    auto document = openDocument(context, input);
    if (isSameFile(output, input)) context.fail("Refusing to overwrite the input file " + input.string());
    auto result = callEngine(context, [&] { return core::PDFPageOperationsService::split(*document, range); });
    try {
        platform::writeFileAtomically(output, result->bytes());
    } catch (const std::exception&) {
        context.fail("Failed to write split PDF to " + output.string());
    }
    int pages = result->pageCount();
    if (context.json()) {
        platform::Json json = platform::Json::object();
        json.set("ok", true);
        json.set("output", output.string());
        json.set("range", range);
        json.set("pageCount", pages);
        json.set("summary", fmt::format("Split pages '{}' ({} pages) -> {}", range, pages, output.filename().string()));
        context.emitJSON(json);
    } else {
        context.printLine(fmt::format("Split pages '{}' ({} pages) -> {}", range, pages, output.string()));
    }
    return 0;
}

} // namespace tanu::cli::commands
