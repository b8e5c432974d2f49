#pragma once

#include "cli/CommandContext.h"
#include "core/Models/VORUdovarError.h"
#include "platform/pdf/PdfDocument.h"

#include <filesystem>
#include <memory>
#include <utility>

namespace tanu::cli::commands {

// Runs an engine operation; an engine error ends the command with its
// message in the current interface language.
template <typename Call> decltype(auto) engineCall(const CommandContext& context, Call&& call)
{
    try {
        return std::forward<Call>(call)();
    } catch (const core::VORUdovarError& error) {
        context.fail(error.localizedDescription());
    }
}

// Opens the document a path argument names (a locked one too), or ends the
// command with "Could not open PDF at " and the path.
inline std::unique_ptr<platform::PdfDocument> openDocument(const CommandContext& context,
                                                           const std::filesystem::path& path)
{
    auto document = platform::PdfDocument::openFile(path);
    if (!document)
        context.failToOpen(path);
    return document;
}

} // namespace tanu::cli::commands
