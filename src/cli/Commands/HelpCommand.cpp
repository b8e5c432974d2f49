#include "cli/Commands/Commands.h"
#include "cli/TanuPDFCLI.h"

namespace tanu::cli::commands {

// `tanupdf --help`: the usage text, plain also in JSON mode.
int runHelpCommand(CommandContext& context)
{
    context.printLine(TanuPDFCLI::usageText());
    return 0;
}

} // namespace tanu::cli::commands
