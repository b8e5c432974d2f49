/*
 * Gives a command body its operands, its output and its ways to end. Operands become absolute
 * paths, results go to the two stream callbacks, and a fatal error leaves as a CommandFailure
 * exception, so the steps after it in the body do not run. Failures of single pages are collected
 * in the context instead, and the body has to ask for them when it builds its result and its exit
 * status.
 */
#include "cli/CommandContext.h"

#include "cli/EngineSupport.h"
#include "cli/TanuPDFCLI.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/pdf/PdfOutput.h"

#include <algorithm>
#include <cstdio>

namespace tanu::cli {

CLIStreams CLIStreams::standard()
{
    // The length is passed explicitly because a string_view need not end in a null byte.
    return {[](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stdout); },
            [](std::string_view s) { std::fwrite(s.data(), 1, s.size(), stderr); }};
}

std::optional<std::string> CommandContext::flag(const std::string& name) const
{
    return TanuPDFCLI::flagValue(name, arguments_);
}

std::filesystem::path CommandContext::path(std::size_t index) const
{
    return resolvePathArgument(argument(index));
}

void CommandContext::emitJSON(const platform::Json& dictionary) const
{
    TanuPDFCLI::emitJSON(dictionary, streams_);
}

void CommandContext::printLine(std::string_view line) const
{
    // The newline is added after neutralising, so that the line's own end is not treated as a
    // control character.
    std::string s = neutralizeControlCharacters(line);
    s.push_back('\n');
    streams_.out(s);
}

void CommandContext::failToOpen(const std::filesystem::path& path) const
{
    fail("Could not open PDF at " + path.string());
}

void CommandContext::reportPageError(std::int64_t pageNumber, const std::string& message) const
{
    // Recorded in text mode too, because hasPageErrors() decides the exit status in both modes.
    pageErrors_.emplace_back(pageNumber, message);
    if (!json_)
        streams_.err("Error: page " + std::to_string(pageNumber) + ": " + shown(message) + "\n");
}

platform::Json CommandContext::pageErrors() const
{
    platform::Json list = platform::Json::array();
    for (const auto& [page, message] : pageErrors_) {
        platform::Json entry = platform::Json::object();
        entry.set("page", static_cast<long long>(page));
        entry.set("error", message);
        list.push_back(std::move(entry));
    }
    return list;
}

std::filesystem::path CommandContext::outputPath(std::size_t index) const
{
    const std::string& operand = argument(index);
    // For "bates in.pdf --prefix X" the operand at index 2 is "--prefix", which ends the command
    // here instead of creating a file of that name. The comparison is exact and covers this
    // command's own options only.
    if (std::find(options_.begin(), options_.end(), operand) != options_.end())
        fail("Refusing to write to '" + shown(operand) + "': it is an option name; give the output file name");
    return path(index);
}

void CommandContext::refuseOutputOver(const std::filesystem::path& output,
                                      const std::vector<std::filesystem::path>& inputs) const
{
    try {
        // No page count is given, since this runs before there is a result to count.
        platform::checkPdfOutputDestination(output, {inputs, std::nullopt});
    } catch (const platform::PdfOutputError& e) {
        fail(e.what());
    }
}

void CommandContext::writePdfOutput(const std::filesystem::path& output, const platform::Bytes& bytes,
                                    const std::vector<std::filesystem::path>& inputs, std::optional<int> pageCount,
                                    const std::string& writeFailure) const
{
    try {
        platform::writePdfOutput(output, {reinterpret_cast<const char*>(bytes.data()), bytes.size()},
                                 {inputs, pageCount});
    } catch (const platform::PdfOutputError& e) {
        failToWrite(e, writeFailure);
    }
}

void CommandContext::failToWrite(const platform::PdfOutputError& error, const std::string& writeFailure) const
{
    // The caller's text replaces only the description of a failed write; a refusal keeps its own
    // reason.
    if (error.kind() == platform::PdfOutputError::Kind::writeFailed && !writeFailure.empty())
        fail(writeFailure);
    fail(error.what());
}

namespace {
bool leaveAtExit = false;
}

void CommandContext::leaveKeptObjectsAtExit()
{
    // The destructor reads this flag, so it has to be set before the context that holds the
    // objects is destroyed.
    leaveAtExit = true;
    platform::leavePdfOutputReadersAtExit();
}

void CommandContext::keepUntilExit(std::shared_ptr<const void> object) const
{
    keptUntilExit_.push_back(std::move(object));
}

CommandContext::~CommandContext()
{
    // The moved vector still owns its references, so the objects' destructors do not run. Without
    // the flag the member is destroyed as usual and releases them.
    if (leaveAtExit)
        new std::vector<std::shared_ptr<const void>>(std::move(keptUntilExit_)); // never freed, on purpose
}

std::filesystem::path resolvePathArgument(const std::string& argument)
{
    std::filesystem::path expanded = platform::paths::expandTilde(argument);
    if (expanded.is_absolute())
        return expanded;
    // The error_code overload does not throw; if the current folder cannot be determined, the
    // expanded but still relative path is returned.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(expanded, ec);
    return ec ? expanded : absolute;
}

} // namespace tanu::cli
