#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf scrub-metadata`: not built yet; it refuses to run rather than pretend.
int runScrubMetadataCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
