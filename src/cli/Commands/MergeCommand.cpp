#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf merge`: not built yet; it refuses to run rather than pretend.
int runMergeCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
