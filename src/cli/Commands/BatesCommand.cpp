#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf bates`: not built yet; it refuses to run rather than pretend.
int runBatesCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
