#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf split`: not built yet; it refuses to run rather than pretend.
int runSplitCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
