#include "cli/TanuPDFCLI.h"

#include "cli/CommandTable.h"
#include "platform/bundle/Bundle.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>

namespace tanu::cli {

std::string TanuPDFCLI::usageText()
{
    static const char* const lines[] = {
        "TanuPDF CLI — Offline VOR Udovar, Legal Bates Stamping, Margin Cropping & Notes Export",
        "",
        "USAGE:",
        "  tanupdf <command> [options] [--json]",
        "",
        "COMMANDS:",
        "  --version                     Show bundled TanuPDF version & build",
        "  info <file.pdf>               Show page count, encryption, metadata, bookmarks & notes count",
        "  text <file.pdf> [--pages R]   Extract UTF-8 text from all or specified page ranges",
        "  bookmarks <file.pdf>          Extract embedded Table of Contents / outline bookmarks",
        "  notes <file.pdf>              Export highlights & sticky notes as Markdown",
        "  merge <out> <in1> <in2...>    Merge multiple PDF files",
        "  split <in> <range> <out>      Extract page ranges (e.g. 1-3,5,7-9)",
        "  scrub-metadata <in> <out>     Strip Author/Creator/Producer/Subject/Keywords metadata",
        "  bates <in> <out> [opts]       Apply legal vector Bates numbering (--prefix/--start/--digits/--position)",
        "  crop <in> <out> [opts]        Non-destructive cropBox margin trim (--top/--bottom/--left/--right/--pages)",
        "  diff <left> <right>           Line-level page-by-page contract text diff",
        "  doctor [file.pdf]             Run preflight diagnostics on PDF engine pipeline & optional target PDF",
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::optional<std::string> TanuPDFCLI::flagValue(const std::string& flag, const std::vector<std::string>& arguments)
{
    auto it = std::find(arguments.begin(), arguments.end(), flag);
    if (it == arguments.end() || it + 1 == arguments.end()) return std::nullopt;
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
    if (!info) return {fallbackVersion, fallbackBuild};
    auto version = info->stringMember("CFBundleShortVersionString");
    if (!version) return {fallbackVersion, fallbackBuild};
    auto build = info->stringMember("CFBundleVersion");
    return {*version, build ? *build : std::string("1")};
}

int TanuPDFCLI::run(const std::vector<std::string>& processArguments, CLIStreams& streams)
{
    bool json = std::find(processArguments.begin(), processArguments.end(), "--json") != processArguments.end();
    std::vector<std::string> arguments;
    for (const auto& a : processArguments)
        if (a != "--json") arguments.push_back(a);

    if (arguments.empty()) {
        streams.out(usageText() + "\n");
        return 0;
    }

    const CommandRow* row = findCommand(arguments[0]);
    std::string usage = row ? row->usageLine : std::string();
    CommandContext context(arguments, json, usage, streams);
    try {
        if (!row) context.fail("Unknown command '" + arguments[0] + "'. Run 'tanupdf --help'.");
        if (arguments.size() < row->minimumCount) context.failWithUsage();
        return row->body(context);
    } catch (const CommandFailure& failure) {
        if (json) {
            platform::Json error = platform::Json::object();
            error.set("error", failure.message());
            error.set("ok", false);
            emitJSON(error, streams);
        } else {
            streams.err("Error: " + failure.message() + "\n");
        }
        return 1;
    }
}

int TanuPDFCLI::main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    CLIStreams streams = CLIStreams::standard();
    int status;
    try {
        status = run(arguments, streams);
    } catch (const std::exception& e) {
        // An error no command turned into its own message: still one clear line.
        streams.err(std::string("Error: ") + e.what() + "\n");
        status = 1;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

} // namespace tanu::cli
