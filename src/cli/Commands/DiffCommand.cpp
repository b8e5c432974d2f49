/*
 * Compares the text of two PDFs and prints the totals of added and removed lines, not the changed
 * lines themselves. Pages that could not be read are passed from the report to the context, which
 * then supplies both the JSON error list and the exit status.
 */
#include "cli/Commands/Commands.h"
#include "cli/EngineSupport.h"
#include "core/Diff/PDFTextDiffService.h"

#include <fmt/format.h>

namespace tanu::cli::commands {

// `tanupdf diff <left.pdf> <right.pdf>`: line changes page by page. Exits 0
// whether or not the documents differ, 1 when a page could not be read
// (compared as empty, reported on standard error).
int runDiffCommand(CommandContext& context)
{
    const auto left = context.path(1);
    const auto right = context.path(2);
    auto report = callEngine(context, [&] { return core::PDFTextDiffService::compare(left, right); });
    const int64_t added = report.totalAdded();
    const int64_t removed = report.totalRemoved();
    // This runs before any result is built, because ok, pageErrors and the exit status depend on
    // it. The index is zero-based, so index 0 is reported as page 1.
    for (const auto& error : report.pageErrors)
        context.reportPageError(error.index + 1, (error.left ? "left document: " : "right document: ") + error.reason);

    if (context.json()) {
        platform::Json result = platform::Json::object();
        result.set("ok", !context.hasPageErrors());
        // The key is present only when a page failed.
        if (context.hasPageErrors())
            result.set("pageErrors", context.pageErrors());
        result.set("leftPages", static_cast<long long>(report.leftPageCount));
        result.set("rightPages", static_cast<long long>(report.rightPageCount));
        result.set("addedLines", static_cast<long long>(added));
        result.set("removedLines", static_cast<long long>(removed));
        // Derived from the line totals alone, so a reader of the JSON has to check ok as well
        // before relying on it.
        result.set("identical", added == 0 && removed == 0);
        result.set("summary",
                   fmt::format("Diff: +{} / -{} line(s) across {} page(s)", added, removed, report.pages.size()));
        context.emitJSON(result);
    } else {
        context.printLine(fmt::format("Diff {} vs {}: +{} / -{} line(s)", shown(left.filename().string()),
                                      shown(right.filename().string()), added, removed));
    }
    return context.hasPageErrors() ? 1 : 0;
}

} // namespace tanu::cli::commands
