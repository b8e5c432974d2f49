#pragma once

#include "kit/System/Suite/TanuSuiteApp.h"
#include "kit/System/Suite/TanuSuiteCLIInvocation.h"
#include "kit/System/Suite/TanuSuiteCommandEnvelope.h"
#include "kit/System/Suite/TanuSuiteCommandResult.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tanu::kit {

// The siblings' command-line tools: the argument list of a command, finding
// and running the tool with a time limit, and the one-line summary of what it
// printed; also the data-changed notifications.
class TanuSuiteCLIBridge {
  public:
    TanuSuiteCLIBridge() = delete;

    // The argument list of a command, or none when its kind has no
    // command-line form, a required value is missing, or a value given by the
    // sender would reach the tool as an option (it starts with "-"). SQL
    // reaches a tool only when it is one read-only statement, or when the
    // payload is a JSON object with "confirmed": true. Pure: runs nothing.
    static std::optional<TanuSuiteCLIInvocation> invocation(const TanuSuiteCommandEnvelope& envelope);

    // The family of a kind's argument list ("fixed list", "toggle", "required
    // payload", "payload else name", "name else payload", "optional value",
    // "value or fixed form", "value with default", "path and SQL",
    // "process id"); empty for a kind without a command-line form.
    static std::string_view commandLineFamily(TanuSuiteCommandKind kind);

    // Runs the command with its target's tool; none when it has no
    // command-line form or no tool is found.
    static std::optional<TanuSuiteCommandResult>
    runCLI(const TanuSuiteCommandEnvelope& envelope, const std::vector<std::filesystem::path>& extraSearchDirectories,
           double timeoutSeconds);

    // Runs any argument list with an application's tool; status 127 without a tool.
    static TanuSuiteCommandResult runRawCLI(TanuSuiteApp app, const std::vector<std::string>& arguments,
                                            const std::vector<std::filesystem::path>& extraSearchDirectories,
                                            double timeoutSeconds);

    // Runs one executable; the time limit (at least one second) ends it with
    // status -1 and the cancellation text.
    static TanuSuiteCommandResult runExecutable(const std::filesystem::path& executable,
                                                const std::vector<std::string>& arguments, double timeoutSeconds);

    // The line for the user: the JSON "summary", "message" or "error", the
    // item count of a JSON array, the first non-blank line, else a fixed text.
    static std::string extractSummary(const std::string& stdoutText, const std::string& stderrText,
                                      const std::string& binaryName, int exitCode);

    // "com.tanuforge.suite.datachanged." followed by the lower-cased raw value.
    static std::string dataChangedNotificationName(TanuSuiteApp app);
    static void postDataChanged(TanuSuiteApp app);
};

} // namespace tanu::kit
