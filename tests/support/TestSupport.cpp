/*
 * Gives a test process a private directory tree, and helpers for files and shell commands that
 * work inside it. initSandbox has to run first: it stores the root that makeTempDir builds on, and
 * runCommand and protectedFile take their folders from there. The tanupdf runners and
 * protectedFile all go through runCommand, so they share its output capture and exit code rules.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace tanu::test {

namespace {
std::filesystem::path& sandboxStorage()
{
    // Created on first use, and empty until initSandbox fills it; removeSandbox relies on that to
    // tell whether there is anything to delete.
    static std::filesystem::path path;
    return path;
}
} // namespace

void initSandbox()
{
    // mkdtemp replaces the X's in place, hence the writable string. The system's temporary folder
    // is looked up here, before TMPDIR is redirected below.
    std::string pattern = (std::filesystem::temp_directory_path() / "tanu-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    std::filesystem::path root(pattern);
    sandboxStorage() = root;
    for (const char* sub : {"home", "config", "data", "cache", "tmp"})
        std::filesystem::create_directories(root / sub);
    // The final 1 overwrites values already set. Commands started later inherit these variables.
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
}

void removeSandbox()
{
    std::error_code ec;
    // The error_code overload does not throw on a failed delete, so the test result still reaches
    // main's return.
    if (!sandboxStorage().empty())
        std::filesystem::remove_all(sandboxStorage(), ec);
}

const std::filesystem::path& sandboxDir()
{
    return sandboxStorage();
}

std::filesystem::path makeTempDir(const std::string& prefix)
{
    static std::atomic<int> counter{0};
    // The atomic counter separates calls and threads, the process id separates forked children:
    // the first call with "cmd" in process 42 gives cmd-42-0.
    auto dir = sandboxDir() / "tmp" / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path fixturePath(const std::string& relative)
{
    return std::filesystem::path(TANU_TEST_FIXTURES) / relative;
}

std::vector<unsigned char> readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string shellQuote(const std::string& argument)
{
    std::string quoted = "'";
    for (char c : argument) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds \' and
        // reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string fillWords(const std::string& pattern, const std::vector<std::pair<std::string, std::string>>& words)
{
    std::string filled;
    std::size_t start = 0;
    // The <= allows one last empty word after a trailing space, so "a " keeps its space; runs of
    // spaces survive the same way.
    while (start <= pattern.size()) {
        auto end = pattern.find(' ', start);
        if (end == std::string::npos)
            end = pattern.size();
        std::string word = pattern.substr(start, end - start);
        for (const auto& [name, value] : words)
            if (word == name) {
                word = value;
                // The first matching entry wins, and its value is not compared with later names.
                break;
            }
        if (start > 0)
            filled += ' ';
        filled += word;
        start = end + 1;
    }
    return filled;
}

CommandResult runCommand(const std::string& commandLine)
{
    auto dir = makeTempDir("cmd");
    auto outPath = dir / "out";
    auto errPath = dir / "err";
    // Input comes from /dev/null, so a command that asks for input sees end of file instead of
    // blocking the test.
    std::string full =
        commandLine + " >" + shellQuote(outPath.string()) + " 2>" + shellQuote(errPath.string()) + " </dev/null";
    int status = std::system(full.c_str());
    CommandResult result;
    // -1 means the shell did not end by a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

std::filesystem::path protectedFile(const std::string& pdf, const std::string& user, const std::string& owner)
{
    auto dir = makeTempDir("enc");
    writeFileBytes(dir / "plain.pdf", std::vector<unsigned char>(pdf.begin(), pdf.end()));
    auto out = dir / "protected.pdf";
    // 256 is the key length in bits, and -- ends the encryption options.
    auto r = runCommand("qpdf --encrypt " + shellQuote(user) + " " + shellQuote(owner) + " 256 -- " +
                        shellQuote((dir / "plain.pdf").string()) + " " + shellQuote(out.string()));
    if (r.exitCode != 0)
        throw std::runtime_error("qpdf could not protect the file: " + r.err);
    return out;
}

} // namespace tanu::test

namespace tanu::test {

CommandResult runTanupdf(const std::string& arguments)
{
    // Only the program path is quoted here; the shell splits the arguments as written.
    return runCommand(shellQuote(std::string(TANU_RUN_DIR) + "/bin/tanupdf") + " " + arguments);
}

CommandResult runTanupdfBounded(const std::string& arguments)
{
#ifdef TANU_SANITIZE
    const std::string memory;
#else
    // ulimit counts in units of 1024 bytes and applies to the shell itself, so the program started
    // after && inherits it.
    const std::string memory = "ulimit -v 1000000 && ";
#endif
    // When the 60 seconds run out, timeout exits with 124, which arrives as exitCode.
    return runCommand(memory + "timeout 60 " + shellQuote(std::string(TANU_RUN_DIR) + "/bin/tanupdf") + " " +
                      arguments);
}

} // namespace tanu::test
