/*
 * Starts a child process, collects both of its output streams while it runs, and turns its end
 * into a result or a thrown cancellation. All bytes arrive in one callback inside wait(), which
 * stores them raw under a size limit and also hands them to a TextForwarder, so the storage limits
 * do not shorten what onOutput sees. The cancellation token is checked before the start, attached
 * once the child exists, and checked again after wait() returns.
 */
#include "kit/System/Process/TanuProcessRunner.h"

#include "kit/System/Process/TanuProcessCancellation.h"
#include "kit/System/Process/TanuProcessError.h"
#include "platform/unicode/Utf8.h"

extern char** environ;

namespace tanu::kit {

namespace {

// Length of the longest prefix that does not end inside a multi-byte character.
std::size_t completePrefix(std::string_view bytes)
{
    std::size_t n = bytes.size();
    // Three bytes back is enough, since a UTF-8 character has at most four. For 41 E2 82, back 2
    // finds the lead E2, which needs 3 bytes but has 2, so the prefix is 1 byte long.
    for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char c = static_cast<unsigned char>(bytes[n - back]);
        if ((c & 0xC0) == 0x80)
            continue; // continuation byte: look further back for its lead
        // A stray lead such as FF counts as length 1, so it is passed on instead of being held
        // back for bytes that never come.
        std::size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        return need > back ? n - back : n;
    }
    return n;
}

// Passes the text of one stream to the callback at character boundaries.
class TextForwarder {
  public:
    explicit TextForwarder(const std::function<void(const std::string&)>& onOutput) : onOutput_(onOutput) {}
    void feed(std::string_view chunk)
    {
        if (!onOutput_)
            return;
        pending_.append(chunk);
        std::size_t cut = completePrefix(pending_);
        std::string text = pending_.substr(0, cut);
        pending_.erase(0, cut);
        if (!text.empty() && platform::unicode::isValidUtf8(text))
            onOutput_(text);
    }

  private:
    const std::function<void(const std::string&)>& onOutput_;
    std::string pending_;
};

void appendTail(std::string& buffer, std::string_view bytes, std::size_t limit)
{
    // With a limit of 32768, 32760 stored bytes plus 20 new ones make 32780, so the oldest 12 go.
    buffer.append(bytes);
    if (buffer.size() > limit)
        buffer.erase(0, buffer.size() - limit);
}

std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& overrides)
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        auto eq = text.find('=');
        std::string name(text.substr(0, eq));
        // Overridden names are left out here and appended below, so the child does not see two
        // entries for one name.
        if (!overrides.count(name))
            entries.emplace_back(text);
    }
    for (const auto& [name, value] : overrides)
        entries.push_back(name + "=" + value);
    return entries;
}

} // namespace

TanuProcessResult TanuProcessRunner::run(const std::filesystem::path& executable,
                                         const std::vector<std::string>& arguments,
                                         const std::optional<std::filesystem::path>& workingDirectory,
                                         const std::optional<std::map<std::string, std::string>>& environment,
                                         bool captureFullStdout, TanuProcessCancellation* cancellation,
                                         const std::function<void(const std::string&)>& onOutput,
                                         const platform::ChildProcessLimits& limits)
{
    if (cancellation && cancellation->isCancelled())
        throw TanuProcessError::cancelled();
    platform::ChildProcessSpec spec;
    spec.executable = executable;
    spec.arguments = arguments;
    spec.workingDirectory = workingDirectory;
    if (environment)
        spec.environment = mergedEnvironment(*environment);
    auto child = platform::ChildProcess::start(spec);
    if (cancellation)
        cancellation->attach(child);

    TanuProcessResult result;
    // Each stream has its own forwarder, because half a character from one must not be joined to
    // bytes of the other.
    TextForwarder outText(onOutput), errText(onOutput);
    auto exit = child->wait(
        [&](platform::ChildProcess::Stream stream, std::string_view bytes) {
            if (stream == platform::ChildProcess::Stream::out) {
                // A chunk that crosses the cap is cut to the room left; later ones are still read
                // and forwarded.
                if (!captureFullStdout)
                    appendTail(result.stdoutBytes, bytes, tailLimit);
                else if (result.stdoutBytes.size() < fullCaptureLimit)
                    result.stdoutBytes.append(bytes.substr(0, fullCaptureLimit - result.stdoutBytes.size()));
                outText.feed(bytes);
            } else {
                appendTail(result.stderrBytes, bytes, tailLimit);
                errText.feed(bytes);
            }
        },
        limits);
    // A child that catches the stop request and exits by itself is not signalled, so its exit code
    // is returned.
    if (cancellation && cancellation->isCancelled() && exit.stoppedByRequest && exit.signalled)
        throw TanuProcessError::cancelled();
    result.exitCode = exit.code;
    return result;
}

} // namespace tanu::kit
