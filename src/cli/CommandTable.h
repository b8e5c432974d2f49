#pragma once

#include "cli/CommandContext.h"

#include <string>
#include <vector>

namespace tanu::cli {

// A command body: reads its arguments from the context, prints its result,
// returns the exit status (0, or 1 where the command's own result says so)
// or ends through CommandContext::fail.
using CommandBody = int (*)(CommandContext&);

struct CommandRow {
    std::string name;
    std::vector<std::string> aliases;
    std::size_t minimumCount; // least length of the argument list, the command included
    std::string usageLine;    // empty: the row has none
    CommandBody body;
    // The row's line in the program's usage text (and the README): the
    // synopsis and what the command does; an empty synopsis lists no line.
    std::string synopsis;
    std::string summary;
    // The options the command reads; none of them is taken as a file operand.
    std::vector<std::string> options;

    bool matches(const std::string& command) const;
};

// The rows in the order the command is compared with them.
const std::vector<CommandRow>& commandTable();
const CommandRow* findCommand(const std::string& command);
// The COMMANDS lines of the usage text, one per row with a synopsis, in table order.
std::vector<std::string> commandUsageLines();

} // namespace tanu::cli
