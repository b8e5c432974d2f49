/*
 * Sends a feedback note with its screenshots to the server, or opens the web form with the kind,
 * app and version filled in. For an upload, submit checks the input, resolves the address, builds
 * the multipart body, posts it and turns the reply into a receipt or a TanuFeedbackError. Both
 * ways resolve the base address and test it with the same helpers, so they accept the same
 * overrides.
 */
#include "kit/Cloud/Feedback/TanuFeedbackService.h"

#include "kit/Localization/TanuText.h"
#include "platform/bundle/Bundle.h"
#include "platform/http/HttpClient.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "platform/prefs/Preferences.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"
#include "platform/workspace/Workspace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <sys/utsname.h>

namespace tanu::kit {

namespace {

namespace unicode = platform::unicode;

std::string trimmedText(std::string_view text)
{
    return unicode::trimmed(text);
}

// Treats blank text as missing and returns the rest trimmed, so a variable set to spaces does not
// stop the search for a base address.
std::optional<std::string> nonBlank(const std::optional<std::string>& text)
{
    if (!text) {
        return std::nullopt;
    }
    auto value = trimmedText(*text);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

// Strips all slashes at both ends and keeps the inner ones: "/a/b//" becomes "a/b". Callers then
// append a path that starts with its own slash.
std::string withoutOuterSlashes(std::string text)
{
    const auto first = text.find_first_not_of('/');
    // Text made only of slashes has no first position to cut from, and substr would throw on npos.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of('/');
    return text.substr(first, last - first + 1);
}

// An absolute http(s) address with a host and nothing that needs escaping.
bool isUsableAddress(const std::string& url)
{
    if (url.find_first_of(" \t\r\n\"<>\\^`{|}") != std::string::npos) {
        return false;
    }
    // The "://" test demands a written scheme, so a bare "example.org" is refused whatever
    // isWebAddress makes of it.
    return url.find("://") != std::string::npos && platform::isWebAddress(url);
}

// Returns the value of the first key=value line for the key, without one pair of matching quotes,
// or empty text when the key is absent. NAME="Example OS" gives Example OS.
std::string osReleaseValue(std::string_view text, std::string_view key)
{
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // After a last line with no newline this lands one past the end of the text, which ends
        // the loop.
        start = end + 1;
        // The key has to start the line and be followed by "=", so NAME does not match
        // PRETTY_NAME. The size test comes first to keep the index inside the line.
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            std::string value(line.substr(key.size() + 1));
            // At least two characters are needed, or a lone quote would count as both ends of a
            // pair.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return trimmedText(value);
        }
    }
    return {};
}

// Starts from a complete default receipt and replaces only the fields that arrive with the
// expected type. An accepted upload therefore yields a receipt even when the body is empty or not
// JSON.
TanuFeedbackReceipt receiptFrom(const std::string& body, std::size_t screenshotCount, TanuLanguage language)
{
    TanuFeedbackReceipt receipt{"TANU-FB-OK", static_cast<int>(screenshotCount),
                                tanuText("Thank you! Your feedback has been received.",
                                         "Teşekkürler! Geri bildiriminiz bize ulaştı.", language)};
    try {
        const auto reply = platform::Json::parse(body);
        if (!reply.isObject()) {
            return receipt;
        }
        if (const auto* code = reply.find("reference_code"); code && code->isString()) {
            receipt.referenceCode = code->asString();
        }
        if (const auto* count = reply.find("attachments_count"); count && count->isInteger()) {
            const auto value = count->asInt();
            // Clamped before narrowing to int, so a count of 5000000000 becomes 2147483647 and
            // does not wrap.
            receipt.attachmentsCount = static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
        }
        if (const auto* text = reply.find("message"); text && text->isString()) {
            receipt.message = text->asString();
        }
    } catch (const std::exception&) {
        // Not JSON: the defaults stand.
    }
    return receipt;
}

// Prefers a non-empty "message" from a JSON reply and otherwise names the status: a 502 with an
// HTML page gives "HTTP 502".
std::string rejectionFrom(const std::string& body, int status)
{
    try {
        const auto reply = platform::Json::parse(body);
        if (reply.isObject()) {
            if (const auto* text = reply.find("message"); text && text->isString() && !text->asString().empty()) {
                return text->asString();
            }
        }
    } catch (const std::exception&) {
    }
    return fmt::format("HTTP {}", status);
}

void append(platform::Bytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

} // namespace

// The first source that is not blank wins: the argument, the environment variable, the stored
// preference, then the default. A chosen address loses its outer slashes, while the default is
// returned as it is written.
std::string TanuFeedbackService::resolvedBaseURL(const std::optional<std::string>& override)
{
    std::optional<std::string> chosen = nonBlank(override);
    if (!chosen) {
        const char* environment = std::getenv(baseURLEnvironmentVariable);
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        chosen = nonBlank(environment ? std::optional<std::string>(environment) : std::nullopt);
    }
    if (!chosen) {
        chosen = nonBlank(platform::Preferences::standard().string(baseURLDefaultsKey));
    }
    if (!chosen) {
        return defaultBaseURL;
    }
    return withoutOuterSlashes(*chosen);
}

// Lowercases the name and keeps only letters and digits: "My App 2" becomes "myapp2". A name
// without either gives an empty slug, which the web address and the form both leave out.
std::string TanuFeedbackService::normalizedAppSlug(std::string_view name)
{
    return unicode::alphanumericsOnly(unicode::lowercased(name));
}

// Joins whatever is known and skips empty pieces: name "Example", version "12" and machine
// "x86_64" give "Linux Example 12 (x86_64)", and nothing known gives "Linux".
std::string TanuFeedbackService::osDescription(std::string_view osRelease, std::string_view machine)
{
    std::string description = "Linux";
    const std::string name = osReleaseValue(osRelease, "NAME");
    const std::string version = osReleaseValue(osRelease, "VERSION_ID");
    if (!name.empty()) {
        description += " " + name;
    }
    if (!version.empty()) {
        description += " " + version;
    }
    if (!machine.empty()) {
        description += fmt::format(" ({})", machine);
    }
    return description;
}

std::string TanuFeedbackService::currentOSDescription()
{
    std::string osRelease;
    // The first file that can be read wins. If neither can, the text stays empty and the
    // description goes without name and version.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        try {
            osRelease = platform::readTextFile(path);
            break;
        } catch (const platform::FileError&) {
        }
    }
    struct utsname system {};
    const std::string machine = uname(&system) == 0 ? system.machine : "";
    return osDescription(osRelease, machine);
}

// Tries the bundle's display name, its plain name and the executable's file name, skipping blank
// ones. The fallback is returned untrimmed.
std::string TanuFeedbackService::resolvedCurrentAppName(const platform::Bundle& bundle, const std::string& fallback)
{
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (auto value = nonBlank(bundle.infoString(key))) {
            return *value;
        }
    }
    if (auto process = nonBlank(platform::executablePath().filename().string())) {
        return *process;
    }
    return fallback;
}

std::optional<std::string> TanuFeedbackService::webFeedbackURL(const std::string& appName,
                                                               const TanuAppVersion& version, TanuFeedbackKind kind,
                                                               TanuLanguage language,
                                                               const std::optional<std::string>& baseURL)
{
    const std::string base = resolvedBaseURL(baseURL);
    // Turkish has a path of its own; other languages use their raw value, as in "/en/feedback".
    const std::string path =
        language == TanuLanguage::tr ? "/tr/geri-bildirim" : fmt::format("/{}/feedback", language.rawValue());
    std::string url = base + path;
    // Checks the base and path before the query is added; the variable values appended below are
    // percent-encoded one by one.
    if (!isUsableAddress(url)) {
        return std::nullopt;
    }
    url += "?type=" + platform::percentEncode(rawValue(kind));
    url += "&source=desktop_app";
    url += "&os=" + platform::percentEncode(currentOSDescription());
    if (const auto slug = normalizedAppSlug(appName); !slug.empty()) {
        url += "&app=" + platform::percentEncode(slug);
    }
    if (!version.shortVersion.empty()) {
        url += "&version=" + platform::percentEncode(version.shortVersion);
    }
    return url;
}

void TanuFeedbackService::openInBrowser(const std::string& appName, const TanuAppVersion& version,
                                        TanuFeedbackKind kind, TanuLanguage language,
                                        const std::optional<std::string>& baseURL, const platform::Workspace& workspace)
{
    // Nothing is opened when no usable address results, and the caller gets no sign of it.
    if (const auto url = webFeedbackURL(appName, version, kind, language, baseURL)) {
        workspace.openUrl(*url);
    }
}

TanuFeedbackScreenshot TanuFeedbackService::clipboardScreenshot(platform::Bytes png,
                                                                std::chrono::system_clock::time_point now)
{
    // The name holds whole seconds, so two images pasted within one second share a file name and
    // differ by their random id.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    TanuFeedbackScreenshot screenshot;
    screenshot.filename = fmt::format("clipboard-{}.png", seconds);
    screenshot.mimeType = "image/png";
    screenshot.data = std::move(png);
    return screenshot;
}

// Goes by the text after the last dot, in any ASCII letter case: "photo.JPG" gives image/jpeg. A
// missing or unknown extension counts as PNG.
std::string TanuFeedbackService::mimeTypeForFileName(const std::string& fileName)
{
    const auto dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        return "image/png";
    }
    const std::string extension = platform::unicode::asciiLowercased(fileName.substr(dot + 1));
    if (extension == "jpg" || extension == "jpeg") {
        return "image/jpeg";
    }
    if (extension == "webp") {
        return "image/webp";
    }
    if (extension == "gif") {
        return "image/gif";
    }
    return "image/png";
}

// Reads an image file into a screenshot ready to attach. An unreadable or empty file leaves the
// result with the outcome a new ScreenshotFile starts with, so callers can tell it from one that
// is too large.
TanuFeedbackService::ScreenshotFile TanuFeedbackService::readScreenshotFile(const std::filesystem::path& file)
{
    ScreenshotFile result;
    std::optional<platform::Bytes> bytes;
    try {
        // Uses the same limit that submit checks, so a file accepted here is not refused later for
        // its size.
        bytes = platform::readFileIfAtMost(file, maxScreenshotBytes);
    } catch (const platform::FileError&) {
        return result;
    }
    if (!bytes) {
        result.outcome = ScreenshotFile::Outcome::tooLarge;
        return result;
    }
    if (bytes->empty()) {
        return result;
    }
    TanuFeedbackScreenshot screenshot;
    screenshot.filename = file.filename().string();
    screenshot.mimeType = mimeTypeForFileName(screenshot.filename);
    screenshot.data = std::move(*bytes);
    result.outcome = ScreenshotFile::Outcome::attached;
    result.screenshot = std::move(screenshot);
    return result;
}

std::vector<TanuFeedbackService::Field>
TanuFeedbackService::formFields(const std::string& appName, const TanuAppVersion& version, TanuFeedbackKind kind,
                                const std::string& email, const std::string& senderName, const std::string& subject,
                                const std::string& message, TanuLanguage language)
{
    const std::string trimmedSubject = trimmedText(subject);
    // Values are trimmed here, and buildMultipartBody drops the ones left empty. A subject under
    // three graphemes is replaced: "Hi" for a bug in Notes becomes "Notes — Bug Report".
    return {
        {"type", std::string(rawValue(kind))},
        {"program_slug", kind == TanuFeedbackKind::newApp ? "new_app" : normalizedAppSlug(appName)},
        {"program_name", appName},
        {"email", trimmedText(email)},
        {"sender_name", trimmedText(senderName)},
        {"subject",
         unicode::graphemeCount(trimmedSubject) >= 3 ? trimmedSubject : appName + " — " + title(kind, language)},
        {"message", trimmedText(message)},
        {"app_version", version.shortVersion},
        {"os_info", currentOSDescription()},
        {"locale", std::string(language.rawValue())},
        {"source", "desktop_app"},
    };
}

// Writes each part as a boundary line, headers, an empty line, the content and a line break. That
// last break belongs to the next boundary and not to the content, so image bytes arrive unaltered.
platform::Bytes TanuFeedbackService::buildMultipartBody(const std::string& boundary, const std::vector<Field>& fields,
                                                        const std::vector<TanuFeedbackScreenshot>& screenshots)
{
    platform::Bytes body;
    for (const auto& [name, value] : fields) {
        // An empty value is left out entirely, so the server sees the field as absent.
        if (value.empty()) {
            continue;
        }
        append(body, "--" + boundary + "\r\n");
        append(body, "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n");
        append(body, value);
        append(body, "\r\n");
    }
    for (const auto& screenshot : screenshots) {
        std::string filename = screenshot.filename;
        // A quote would end the filename parameter early and a line break would end the header
        // line.
        std::erase_if(filename, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
        append(body, "--" + boundary + "\r\n");
        append(body, "Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"" + filename + "\"\r\n");
        append(body, "Content-Type: " + screenshot.mimeType + "\r\n\r\n");
        body.insert(body.end(), screenshot.data.begin(), screenshot.data.end());
        append(body, "\r\n");
    }
    // The two extra dashes mark the end of the body; without them a parser would still expect
    // another part.
    append(body, "--" + boundary + "--\r\n");
    return body;
}

// Checks run in a fixed order, and the first that fails throws before anything is sent: email,
// message, screenshot count, screenshot sizes, then the address. After that, a failed transfer
// becomes networkFailure and a status outside 200 to 299 becomes serverRejected.
TanuFeedbackReceipt TanuFeedbackService::submit(const std::string& appName, const TanuAppVersion& version,
                                                TanuFeedbackKind kind, const std::string& email,
                                                const std::string& senderName, const std::string& subject,
                                                const std::string& message,
                                                const std::vector<TanuFeedbackScreenshot>& screenshots,
                                                TanuLanguage language, const std::optional<std::string>& baseURL,
                                                const std::function<bool()>& isCancelled)
{
    const std::string trimmedEmail = trimmedText(email);
    if (trimmedEmail.find('@') == std::string::npos || trimmedEmail.find('.') == std::string::npos ||
        unicode::graphemeCount(trimmedEmail) < 5) {
        throw TanuFeedbackError::invalidEmail();
    }
    // Counts the trimmed text, the same text formFields sends, so ten spaces count as zero.
    if (unicode::graphemeCount(trimmedText(message)) < 10) {
        throw TanuFeedbackError::messageTooShort();
    }
    if (screenshots.size() > static_cast<std::size_t>(maxScreenshots)) {
        throw TanuFeedbackError::tooManyScreenshots(maxScreenshots);
    }
    for (const auto& screenshot : screenshots) {
        // A screenshot of exactly the limit passes.
        if (screenshot.data.size() > maxScreenshotBytes) {
            throw TanuFeedbackError::screenshotTooLarge(static_cast<int>(maxScreenshotBytes / (1024 * 1024)));
        }
    }
    const std::string endpoint = resolvedBaseURL(baseURL) + "/api/v1/feedback";
    if (!isUsableAddress(endpoint)) {
        throw TanuFeedbackError::invalidEndpoint();
    }

    // The boundary must not occur inside any content, or the part would be cut there; a random
    // UUID makes that practically impossible. The same string goes into the body and the
    // Content-Type header.
    const std::string boundary = "TanuFeedback-" + platform::Uuid::random().uuidString();
    const auto body = buildMultipartBody(
        boundary, formFields(appName, version, kind, email, senderName, subject, message, language), screenshots);

    platform::HttpRequest request;
    request.method = "POST";
    request.url = endpoint;
    request.totalTimeout = uploadTimeout;
    request.connectTimeout = uploadTimeout;
    // Limits the reply to 1 MiB, or 1048576 bytes.
    request.maxResponseBytes = 1024 * 1024;
    request.headers.add("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.headers.add("Accept", "application/json");
    request.headers.add("User-Agent", "Tanuforge/" + appName + " TanuKit");
    request.body.assign(body.begin(), body.end());
    request.isCancelled = isCancelled;

    platform::HttpResponse response;
    try {
        response = platform::HttpClient::send(request);
    } catch (const platform::HttpError& error) {
        // Only HttpError is translated; other exceptions reach the caller unchanged.
        throw TanuFeedbackError::networkFailure(error.host(), error.summary());
    }
    if (response.status >= 200 && response.status <= 299) {
        return receiptFrom(response.body, screenshots.size(), language);
    }
    throw TanuFeedbackError::serverRejected(rejectionFrom(response.body, response.status));
}

} // namespace tanu::kit
