// The command table of tanupdf.
//
// Each command's body lives in its own file under Commands/ (InfoCommand.cpp,
// MergeCommand.cpp, ...) and is declared in Commands/Commands.h. To build a
// command, replace the body of its file; the row below (name, aliases,
// minimum count, usage line) already routes to it, and the frame has checked
// the minimum count before the body runs. To add a command, declare its body
// in Commands.h, add its file, and add one row here (and to the usage text in
// TanuPDFCLI.cpp).
#include "cli/CommandTable.h"

#include "cli/Commands/Commands.h"

#include <algorithm>

namespace tanu::cli {

bool CommandRow::matches(const std::string& command) const
{
    return command == name || std::find(aliases.begin(), aliases.end(), command) != aliases.end();
}

const std::vector<CommandRow>& commandTable()
{
    static const std::vector<CommandRow> table = {
        {"--version", {"-v", "version"}, 1, "", commands::runVersionCommand},
        {"--help", {"-h", "help"}, 1, "", commands::runHelpCommand},
        {"info", {}, 2, "Usage: tanupdf info <file.pdf> [--json]", commands::runInfoCommand},
        {"text", {}, 2, "Usage: tanupdf text <file.pdf> [--pages 1-3] [--json]", commands::runTextCommand},
        {"bookmarks", {}, 2, "Usage: tanupdf bookmarks <file.pdf> [--json]", commands::runBookmarksCommand},
        {"notes", {}, 2, "Usage: tanupdf notes <file.pdf> [--json]", commands::runNotesCommand},
        {"merge", {}, 4, "Usage: tanupdf merge <out.pdf> <in1.pdf> <in2.pdf> [...] [--json]",
         commands::runMergeCommand},
        {"split", {}, 4, "Usage: tanupdf split <in.pdf> <range> <out.pdf> [--json]", commands::runSplitCommand},
        {"scrub-metadata", {}, 3, "Usage: tanupdf scrub-metadata <in.pdf> <out.pdf> [--json]",
         commands::runScrubMetadataCommand},
        {"bates", {}, 3,
         "Usage: tanupdf bates <in.pdf> <out.pdf> [--prefix EXH-] [--start 1] [--digits 6] [--position bottomRight] "
         "[--json]",
         commands::runBatesCommand},
        {"crop", {}, 3,
         "Usage: tanupdf crop <in.pdf> <out.pdf> [--top 5] [--bottom 5] [--left 5] [--right 5] [--pages 1-3] [--json]",
         commands::runCropCommand},
        {"diff", {}, 3, "Usage: tanupdf diff <left.pdf> <right.pdf> [--json]", commands::runDiffCommand},
        {"doctor", {"diagnose", "preflight"}, 1, "", commands::runDoctorCommand},
    };
    return table;
}

const CommandRow* findCommand(const std::string& command)
{
    for (const auto& row : commandTable())
        if (row.matches(command)) return &row;
    return nullptr;
}

} // namespace tanu::cli
