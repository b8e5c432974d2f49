#include "cli/Commands/Commands.h"

namespace tanu::cli::commands {

// `tanupdf doctor`: not built yet; it refuses to run rather than pretend.
int runDoctorCommand(CommandContext& context) { context.fail("Usage: tanupdf doctor [file.pdf] [--json]"); }

} // namespace tanu::cli::commands
