#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf info`: not built yet; it refuses to run rather than pretend.
int runInfoCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
