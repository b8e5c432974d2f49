/*
 * Rewrites a PDF without its document information, then reports the output path and size. The
 * order matters: the output is checked against the input before anything is opened, and the
 * scrubbed bytes get the input's protection before they are written.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFMetadataScrubber.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf scrub-metadata <in.pdf> <out.pdf>`: the pages redrawn into a file
// without any document information.
int runScrubMetadataCommand(CommandContext& context)
{
    const auto input = context.path(1);
    const auto output = context.outputPath(2);
    context.refuseOutputOver(output, {input});
    auto document = openDocument(context, input);
    // The document must outlive the scrub: it is also the source whose protection is applied, and
    // its page count goes to the write below.
    auto bytes = withProtectionOf(
        context, callEngine(context, [&] { return core::PDFMetadataScrubber::scrubConsuming(*document); }),
        {document.get()});
    context.writePdfOutput(output, bytes, {input}, document->pageCount());

    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("output", output.string());
        // This is the size after protection was applied, the same bytes that went to the output.
        result.set("byteSize", static_cast<long long>(bytes.size()));
        result.set("summary",
                   fmt::format("Scrubbed metadata -> {} ({} bytes)", output.filename().string(), bytes.size()));
        context.emitJSON(result);
    } else {
        context.printLine(fmt::format("Scrubbed metadata -> {} ({} bytes)", shown(output), bytes.size()));
    }
    context.keepUntilExit(std::move(document));
    return 0;
}

} // namespace tanu::cli::commands
