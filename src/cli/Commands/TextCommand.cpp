#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf text`: not built yet; it refuses to run rather than pretend.
int runTextCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
