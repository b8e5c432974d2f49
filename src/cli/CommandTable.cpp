// The command table of tanupdf.
//
// Each command's body lives in its own file under Commands/ (InfoCommand.cpp,
// MergeCommand.cpp, ...) and is declared in Commands/Commands.h. To build a
// command, replace the body of its file; the row below (name, aliases,
// minimum count, usage line) already routes to it, and the frame has checked
// the minimum count before the body runs. To add a command, declare its body
// in Commands.h, add its file, and add one row here: the usage text and the
// README's command list are made from the rows.
#include "cli/CommandTable.h"

#include "cli/Commands/Commands.h"

#include <algorithm>
#include <fmt/format.h>

namespace tanu::cli {

bool CommandRow::matches(const std::string& command) const
{
    return command == name || std::find(aliases.begin(), aliases.end(), command) != aliases.end();
}

const std::vector<CommandRow>& commandTable()
{
    static const std::vector<CommandRow> table = {
        {"--version",
         {"-v", "version"},
         1,
         "",
         commands::runVersionCommand,
         "--version",
         "Show bundled TanuPDF version & build",
         {}},
        {"--help", {"-h", "help"}, 1, "", commands::runHelpCommand, "", "", {}},
        {"info",
         {},
         2,
         "Usage: tanupdf info <file.pdf> [--json]",
         commands::runInfoCommand,
         "info <file.pdf>",
         "Show page count, encryption, metadata, bookmarks & notes count",
         {}},
        {"text",
         {},
         2,
         "Usage: tanupdf text <file.pdf> [--pages 1-3] [--json]",
         commands::runTextCommand,
         "text <file.pdf> [--pages R]",
         "Extract UTF-8 text from all or specified page ranges",
         {"--pages"}},
        {"bookmarks",
         {},
         2,
         "Usage: tanupdf bookmarks <file.pdf> [--json]",
         commands::runBookmarksCommand,
         "bookmarks <file.pdf>",
         "Extract embedded Table of Contents / outline bookmarks",
         {}},
        {"notes",
         {},
         2,
         "Usage: tanupdf notes <file.pdf> [--json]",
         commands::runNotesCommand,
         "notes <file.pdf>",
         "Export highlights & sticky notes as Markdown",
         {}},
        {"merge",
         {},
         4,
         "Usage: tanupdf merge <out.pdf> <in1.pdf> <in2.pdf> [...] [--json]",
         commands::runMergeCommand,
         "merge <out> <in1> <in2...>",
         "Merge multiple PDF files",
         {}},
        {"split",
         {},
         4,
         "Usage: tanupdf split <in.pdf> <range> <out.pdf> [--json]",
         commands::runSplitCommand,
         "split <in> <range> <out>",
         "Extract page ranges (e.g. 1-3,5,7-9)",
         {}},
        {"scrub-metadata",
         {},
         3,
         "Usage: tanupdf scrub-metadata <in.pdf> <out.pdf> [--json]",
         commands::runScrubMetadataCommand,
         "scrub-metadata <in> <out>",
         "Strip Author/Creator/Producer/Subject/Keywords metadata",
         {}},
        {"bates",
         {},
         3,
         "Usage: tanupdf bates <in.pdf> <out.pdf> [--prefix EXH-] [--start 1] [--digits 6] [--position bottomRight] "
         "[--json]",
         commands::runBatesCommand,
         "bates <in> <out> [opts]",
         "Apply legal vector Bates numbering (--prefix/--start/--digits/--position)",
         {"--prefix", "--suffix", "--start", "--digits", "--position"}},
        {"crop",
         {},
         3,
         "Usage: tanupdf crop <in.pdf> <out.pdf> [--top 5] [--bottom 5] [--left 5] [--right 5] [--pages 1-3] [--json]",
         commands::runCropCommand,
         "crop <in> <out> [opts]",
         "Non-destructive cropBox margin trim (--top/--bottom/--left/--right/--pages)",
         {"--top", "--bottom", "--left", "--right", "--pages"}},
        {"diff",
         {},
         3,
         "Usage: tanupdf diff <left.pdf> <right.pdf> [--json]",
         commands::runDiffCommand,
         "diff <left> <right>",
         "Line-level page-by-page contract text diff",
         {}},
        {"doctor",
         {"diagnose", "preflight"},
         1,
         "",
         commands::runDoctorCommand,
         "doctor [file.pdf]",
         "Run preflight diagnostics on PDF engine pipeline & optional target PDF",
         {}},
    };
    return table;
}

std::vector<std::string> commandUsageLines()
{
    std::vector<std::string> lines;
    for (const auto& row : commandTable())
        if (!row.synopsis.empty())
            lines.push_back(fmt::format("  {:<30}{}", row.synopsis, row.summary));
    return lines;
}

const CommandRow* findCommand(const std::string& command)
{
    for (const auto& row : commandTable())
        if (row.matches(command))
            return &row;
    return nullptr;
}

} // namespace tanu::cli
