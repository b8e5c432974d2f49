#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf bookmarks`: not built yet; it refuses to run rather than pretend.
int runBookmarksCommand(CommandContext& context) { context.failWithUsage(); }

} // namespace tanu::cli::commands
