#pragma once

#include "cli/CommandContext.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tanu::cli {

// The tanupdf program: argument preparation, dispatch through the command
// table, the usage and version output, the JSON writer and the exit status.
class TanuPDFCLI {
  public:
    // The process entry: runs one command on the real standard streams and
    // returns the exit status.
    static int main(int argc, char** argv);

    // Runs one command with the process arguments after the program path.
    static int run(const std::vector<std::string>& processArguments, CLIStreams& streams);

    // The element after the first element equal to flag; none when the flag
    // is missing or its first occurrence is the last element.
    static std::optional<std::string> flagValue(const std::string& flag, const std::vector<std::string>& arguments);

    // One line of JSON (compact, sorted keys, "/" as "\/") on standard output;
    // nothing at all when the dictionary cannot be written.
    static void emitJSON(const platform::Json& dictionary, CLIStreams& streams);

    // (version, build) from the Info.plist two folders above the running
    // program's real path; ("1.3.0", "105") when it cannot be read.
    static std::pair<std::string, std::string> resolveBundleVersion();

    static std::string usageText();

    static constexpr const char* fallbackVersion = "1.3.0";
    static constexpr const char* fallbackBuild = "105";
};

} // namespace tanu::cli
