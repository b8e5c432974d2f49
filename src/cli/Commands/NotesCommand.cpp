#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf notes`: not built yet; it refuses to run rather than pretend.
int runNotesCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
