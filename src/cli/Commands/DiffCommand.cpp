#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf diff`: not built yet; it refuses to run rather than pretend.
int runDiffCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
