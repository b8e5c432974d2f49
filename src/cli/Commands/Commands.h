/*
 * Declares the functions that the command table's rows point to. Each returns the exit status or
 * leaves through the context's failure exception, and its signature has to match CommandBody for
 * the table to compile.
 */
#pragma once

#include "cli/CommandContext.h"

// The bodies of the command table's rows, one file each.
namespace tanu::cli::commands {

int runVersionCommand(CommandContext& context);
int runHelpCommand(CommandContext& context);
int runInfoCommand(CommandContext& context);
int runTextCommand(CommandContext& context);
int runBookmarksCommand(CommandContext& context);
int runNotesCommand(CommandContext& context);
int runMergeCommand(CommandContext& context);
int runSplitCommand(CommandContext& context);
int runScrubMetadataCommand(CommandContext& context);
int runBatesCommand(CommandContext& context);
int runCropCommand(CommandContext& context);
int runDiffCommand(CommandContext& context);
int runDoctorCommand(CommandContext& context);

} // namespace tanu::cli::commands
