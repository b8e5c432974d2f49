#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tanu::test {

// The fresh folder HOME and the XDG variables point at for this test process.
const std::filesystem::path& sandboxDir();

// A new empty folder inside the sandbox, unique per call.
std::filesystem::path makeTempDir(const std::string& prefix = "t");

std::filesystem::path fixturePath(const std::string& relative);

std::vector<unsigned char> readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line (already quoted by the caller) and captures both streams.
CommandResult runCommand(const std::string& commandLine);

// A copy of the PDF `pdf` protected with these passwords by the qpdf
// command, in a new folder (an empty user password opens it unasked).
std::filesystem::path protectedFile(const std::string& pdf, const std::string& user, const std::string& owner);

// Quotes one argument for a POSIX shell.
std::string shellQuote(const std::string& argument);

// The command line `pattern` with each whole space-separated word found in
// `words` replaced by its value, in one pass: values (paths, say) are never
// searched again, so a random folder name cannot be mistaken for a word.
std::string fillWords(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& words);

// Runs the built tanupdf with the arguments (already quoted by the caller).
CommandResult runTanupdf(const std::string& arguments);
// The same under a ceiling on the address space (1 GB) and on the time
// (60 s): a file that made the program decode, nest or allocate without
// bound would pass either. A sanitizer build reserves terabytes of address
// space for its shadow memory, so there only the time is bounded.
CommandResult runTanupdfBounded(const std::string& arguments);

} // namespace tanu::test
