#pragma once

#include "cli/CommandContext.h"
#include "core/Models/VORUdovarError.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tanu::platform {
class PdfDocument;
}

namespace tanu::cli {

// Opens the PDF at a path argument, or ends the command with "Could not open
// PDF at " and the path. A document locked by a password is returned locked.
std::unique_ptr<platform::PdfDocument> openDocument(const CommandContext& context, const std::filesystem::path& path);

// Runs an engine operation; its error ends the command with the error's
// message in the current interface language.
template <class Operation>
auto callEngine(const CommandContext& context, Operation&& operation) -> decltype(operation())
{
    try {
        return operation();
    } catch (const core::VORUdovarError& error) {
        context.fail(error.localizedDescription());
    }
}

// True when both paths name the same file (an existing file reached through
// links or another spelling counts).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Text from a document made safe for a terminal: control characters other
// than line feed and tab become U+FFFD, so a crafted file cannot send
// escape sequences.
std::string neutralizeControlCharacters(std::string_view text);

} // namespace tanu::cli
