/*
 * Runs the command line program inside the test process and collects its exit status, output and
 * error text, so that tests can compare them exactly or parse the output as JSON.
 */
#pragma once

#include "cli/TanuPDFCLI.h"
#include "platform/json/Json.h"

#include <string>
#include <vector>

namespace tanu::test {

struct CliRun {
    int status = -1;
    std::string out, err;
    platform::Json json() const { return platform::Json::parse(out); }
};

// A path as it appears inside a JSON string ("/" written as "\/").
inline std::string jsonEscapedSlashes(std::string path)
{
    std::string out;
    for (char c : path) {
        if (c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

inline CliRun runCli(const std::vector<std::string>& args)
{
    CliRun r;
    // Both sinks append, so output written in several pieces is kept whole.
    cli::CLIStreams streams{[&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; }};
    r.status = cli::TanuPDFCLI::run(args, streams);
    return r;
}

} // namespace tanu::test
