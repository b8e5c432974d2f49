/*
 * Drives the command line: main collects the arguments, run takes out --json, finds the command's
 * row and calls its body with a CommandContext, and the returned status becomes the exit status. A
 * CommandFailure is reported inside run, as JSON or text; other standard exceptions reach main,
 * which prints them as text in both modes. Usage text, flag lookup, JSON printing and version
 * lookup also live here.
 */
#include "cli/TanuPDFCLI.h"

#include "cli/CommandTable.h"
#include "cli/EngineSupport.h"
#include "platform/bundle/Bundle.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>

namespace tanu::cli {

std::string TanuPDFCLI::usageText()
{
    std::vector<std::string> lines = {
        "TanuPDF CLI — Offline VOR Udovar, Legal Bates Stamping, Margin Cropping & Notes Export",
        "",
        "USAGE:",
        "  tanupdf <command> [options] [--json]",
        "",
        "COMMANDS:",
    };
    for (auto& line : commandUsageLines())
        lines.push_back(std::move(line));
    std::string text;
    // Line breaks go between the lines and not after the last, so a caller that writes straight to
    // a stream adds its own, as run does.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    return text;
}

std::optional<std::string> TanuPDFCLI::flagValue(const std::string& flag, const std::vector<std::string>& arguments)
{
    auto it = std::find(arguments.begin(), arguments.end(), flag);
    // A flag in last place counts as absent. Otherwise the first occurrence wins: `--pages 1
    // --pages 2` gives 1.
    if (it == arguments.end() || it + 1 == arguments.end())
        return std::nullopt;
    return *(it + 1);
}

void TanuPDFCLI::emitJSON(const platform::Json& dictionary, CLIStreams& streams)
{
    std::string line;
    // Paths given on the command line need not be UTF-8: their bad bytes are
    // shown as U+FFFD rather than the whole result going unprinted.
    platform::JsonWriteOptions options;
    options.replaceInvalidUtf8 = true;
    try {
        line = dictionary.dump(options);
    } catch (const platform::JsonError&) {
        return;
    }
    line.push_back('\n');
    streams.out(line);
}

std::pair<std::string, std::string> TanuPDFCLI::resolveBundleVersion()
{
    auto info = platform::Bundle::main().infoDictionary();
    if (!info)
        return {fallbackVersion, fallbackBuild};
    auto version = info->stringMember("CFBundleShortVersionString");
    // Without a version the fallback pair is returned whole, even if a build is present, so the
    // two are not mixed. A version without a build gets build 1.
    if (!version)
        return {fallbackVersion, fallbackBuild};
    auto build = info->stringMember("CFBundleVersion");
    return {*version, build ? *build : std::string("1")};
}

int TanuPDFCLI::run(const std::vector<std::string>& processArguments, CLIStreams& streams)
{
    // --json may stand anywhere and is removed before positions are read: `--json info a.pdf` and
    // `info a.pdf --json` both leave the command at index 0 and the path at 1.
    bool json = std::find(processArguments.begin(), processArguments.end(), "--json") != processArguments.end();
    std::vector<std::string> arguments;
    for (const auto& a : processArguments)
        if (a != "--json")
            arguments.push_back(a);

    if (arguments.empty()) {
        streams.out(usageText() + "\n");
        return 0;
    }

    const CommandRow* row = findCommand(arguments[0]);
    std::string usage = row ? row->usageLine : std::string();
    // Made for an unknown command too, with empty usage and options, because the error is raised
    // through the context.
    CommandContext context(arguments, json, usage, streams, row ? row->options : std::vector<std::string>{});
    try {
        if (!row)
            context.fail("Unknown command '" + arguments[0] + "'. Run 'tanupdf --help'.");
        // The count includes the command's own name, so a command that needs one path has a
        // minimum of 2.
        if (arguments.size() < row->minimumCount)
            context.failWithUsage();
        return row->body(context);
    } catch (const CommandFailure& failure) {
        if (json) {
            platform::Json error = platform::Json::object();
            error.set("error", failure.message());
            error.set("ok", false);
            emitJSON(error, streams);
        } else {
            // The message may carry file names and arguments: one safe line.
            streams.err("Error: " + neutralizeControlCharacters(failure.message(), false) + "\n");
        }
        return 1;
    }
}

int TanuPDFCLI::main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // Skips argv[0], the program's name, so that the command lands at index 0.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    CLIStreams streams = CLIStreams::standard();
    CommandContext::leaveKeptObjectsAtExit();
    int status;
    try {
        status = run(arguments, streams);
    } catch (const std::exception& e) {
        // An error no command turned into its own message: still one clear line.
        streams.err("Error: " + neutralizeControlCharacters(e.what(), false) + "\n");
        status = 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

} // namespace tanu::cli
