#pragma once

#include "platform/io/Bytes.h"
#include "platform/json/Json.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {
class PdfOutputError;
}

namespace tanu::cli {

// Where the program writes: standard output and standard error, or (in
// tests) two strings.
struct CLIStreams {
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
    static CLIStreams standard();
};

// Ends a command with exit status 1 and the given message (see fail).
class CommandFailure : public std::exception {
  public:
    explicit CommandFailure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// What a command body gets: its argument list, the output mode and the
// common steps every body shares.
class CommandContext {
  public:
    CommandContext(std::vector<std::string> arguments, bool json, std::string usageLine, CLIStreams& streams,
                   std::vector<std::string> options = {})
        : arguments_(std::move(arguments)), json_(json), usageLine_(std::move(usageLine)), streams_(streams),
          options_(std::move(options))
    {
    }
    ~CommandContext();
    CommandContext(const CommandContext&) = delete;
    CommandContext& operator=(const CommandContext&) = delete;

    // Called once by the program itself (not by in-process runs): what
    // commands keep until exit is then never freed, nor are the readers that
    // verified the outputs.
    static void leaveKeptObjectsAtExit();

    // The argument list without "--json"; element 0 is the command.
    const std::vector<std::string>& arguments() const { return arguments_; }
    const std::string& argument(std::size_t index) const { return arguments_.at(index); }
    bool json() const { return json_; }
    // The row's usage line ("Usage: tanupdf info <file.pdf> [--json]"); empty when the row has none.
    const std::string& usageLine() const { return usageLine_; }

    // The value after the first occurrence of a flag (see TanuPDFCLI::flagValue).
    std::optional<std::string> flag(const std::string& name) const;
    // A positional argument naming a file: tilde-expanded, made absolute.
    std::filesystem::path path(std::size_t index) const;
    // A positional argument naming a file to write; one of the command's own
    // option names (a forgotten operand) ends the command instead.
    std::filesystem::path outputPath(std::size_t index) const;

    // One result: in JSON mode the dictionary on one line, otherwise the lines.
    void emitJSON(const platform::Json& dictionary) const;
    // Control characters in the line are neutralised (see neutralizeControlCharacters).
    void printLine(std::string_view line) const;

    // A failure that does not end the command (one page of many): in text
    // mode "Error: " and the message on standard error at once; in JSON
    // mode it is kept for pageErrors(). The command then exits 1.
    void reportPageError(std::int64_t pageNumber, const std::string& message) const;
    // The reported page failures as [{"error": …, "page": n}].
    platform::Json pageErrors() const;
    bool hasPageErrors() const { return !pageErrors_.empty(); }

    // Ends the command: {"error": message, "ok": false} on standard output in
    // JSON mode, else "Error: " and the message on standard error; exit 1.
    [[noreturn]] void fail(const std::string& message) const { throw CommandFailure(message); }
    [[noreturn]] void failWithUsage() const { fail(usageLine_); }
    // "Could not open PDF at " and the path.
    [[noreturn]] void failToOpen(const std::filesystem::path& path) const;

    // The output policy (platform/pdf/PdfOutput.h): ends the command when
    // `output` is one of `inputs` or not a regular file. Call before the work.
    void refuseOutputOver(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) const;
    // Writes a PDF result through the output policy: atomically, verified to
    // hold `pageCount` pages, never over an input. A refusal ends the command
    // with its reason; a failed write with `writeFailure` when given, else
    // the system's description of it.
    void writePdfOutput(const std::filesystem::path& output, const platform::Bytes& bytes,
                        const std::vector<std::filesystem::path>& inputs, std::optional<int> pageCount,
                        const std::string& writeFailure = {}) const;
    // Ends the command for a PDF output that was refused or not written, as
    // writePdfOutput does.
    [[noreturn]] void failToWrite(const platform::PdfOutputError& error, const std::string& writeFailure) const;

    // Objects the command no longer needs once its result is written (large
    // documents): the program ends without taking them apart, which costs
    // time and frees nothing the system does not free at exit. In-process
    // runs free them with the context.
    void keepUntilExit(std::shared_ptr<const void> object) const;

    CLIStreams& streams() const { return streams_; }

  private:
    std::vector<std::string> arguments_;
    bool json_;
    std::string usageLine_;
    CLIStreams& streams_;
    std::vector<std::string> options_;
    mutable std::vector<std::pair<std::int64_t, std::string>> pageErrors_;
    mutable std::vector<std::shared_ptr<const void>> keptUntilExit_;
};

// A path argument as the program takes it: "~" and "~user" expanded, then
// absolute relative to the current folder. It is not re-spelled otherwise:
// "L/../a.pdf" stays as given, so that the system resolves "..", after the
// link L, as the shell does.
std::filesystem::path resolvePathArgument(const std::string& argument);

} // namespace tanu::cli
