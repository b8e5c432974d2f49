#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf crop`: not built yet; it refuses to run rather than pretend.
int runCropCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
