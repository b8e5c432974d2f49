#include "cli/CommandContext.h"

#include "cli/TanuPDFCLI.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"

#include <cstdio>

namespace tanu::cli {

CLIStreams CLIStreams::standard()
{
    return {[](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); },
            [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); }};
}

std::optional<std::string> CommandContext::flag(const std::string& name) const
{
    return TanuPDFCLI::flagValue(name, arguments_);
}

std::filesystem::path CommandContext::path(std::size_t index) const { return resolvePathArgument(argument(index)); }

void CommandContext::emitJSON(const platform::Json& dictionary) const { TanuPDFCLI::emitJSON(dictionary, streams_); }

void CommandContext::printLine(std::string_view line) const
{
    std::string s(line);
    s.push_back('\n');
    streams_.out(s);
}

void CommandContext::failToOpen(const std::filesystem::path& path) const
{
    fail("Could not open PDF at " + path.string());
}

void CommandContext::writeOutput(const std::filesystem::path& path, const platform::Bytes& bytes) const
{
    try {
        platform::writeFileAtomically(path, bytes);
    } catch (const platform::FileError& e) {
        fail(e.what());
    }
}

std::filesystem::path resolvePathArgument(const std::string& argument)
{
    return platform::paths::absolutePath(platform::paths::expandTilde(argument));
}

} // namespace tanu::cli
