#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Engine/PDFPageOperationsService.h"

#include <fmt/format.h>
#include <map>

namespace tanu::cli::commands {

// `tanupdf merge <out.pdf> <in1.pdf> <in2.pdf> [...]`: the inputs' pages, in
// order, in a new file. The result is built in memory and written atomically;
// an output that is one of the inputs is refused before anything is read.
int runMergeCommand(CommandContext& context)
{
    auto output = context.outputPath(1);
    std::vector<std::filesystem::path> inputs;
    for (size_t i = 2; i < context.arguments().size(); ++i)
        inputs.push_back(context.path(i));
    context.refuseOutputOver(output, inputs);

    // Each file is opened once, however often it is named (its shared fonts
    // and images are copied once).
    std::map<std::filesystem::path, std::unique_ptr<platform::PdfDocument>> opened;
    std::vector<const platform::PdfDocument*> documents;
    std::unique_ptr<platform::PdfDocument>* first = nullptr;
    for (const auto& input : inputs) {
        std::error_code ec;
        std::filesystem::path key = std::filesystem::weakly_canonical(input, ec);
        auto& document = opened[ec ? input : key];
        if (!first)
            first = &document;
        if (!document) {
            document = core::PDFDocumentIO::open(input);
            if (!document)
                context.fail(
                    core::VORUdovarError::failedToLoadDocument(input.filename().string()).localizedDescription());
        }
        documents.push_back(document.get());
    }
    // Made of the first input itself (then null) where it can be, so that its
    // pages are not copied; `documents` still lead to every input.
    auto merged = callEngine(context, [&] { return core::PDFPageOperationsService::mergeInto(*first, documents); });
    int pages = merged->pageCount();
    writeResult(context, output, *merged, documents, inputs, pages, "Failed to write merged PDF to " + output.string());
    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", true);
        result.set("output", output.string());
        result.set("inputCount", static_cast<long long>(inputs.size()));
        result.set("pageCount", pages);
        result.set("summary",
                   fmt::format("Merged {} PDFs ({} pages) -> {}", inputs.size(), pages, output.filename().string()));
        context.emitJSON(result);
    } else {
        context.printLine(fmt::format("Merged {} PDFs ({} pages) -> {}", inputs.size(), pages, shown(output)));
    }
    context.keepUntilExit(std::move(merged));
    for (auto& [path, document] : opened)
        context.keepUntilExit(std::move(document));
    return 0;
}

} // namespace tanu::cli::commands
