#pragma once

#include "kit/Cloud/Feedback/TanuFeedbackError.h"
#include "kit/Cloud/Feedback/TanuFeedbackKind.h"
#include "kit/Cloud/Feedback/TanuFeedbackReceipt.h"
#include "kit/Cloud/Feedback/TanuFeedbackScreenshot.h"
#include "kit/Localization/TanuLanguage.h"
#include "kit/Utilities/TanuAppVersion.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tanu::platform {
class Bundle;
class Workspace;
} // namespace tanu::platform

namespace tanu::kit {

// The kit's channel from a user to the maker: uploads a feedback note with up
// to five screenshots as one multipart form, or opens the feedback web page.
// Keeps no state; every call reads its settings (environment, preferences,
// bundle, clock) anew. submit() blocks on the network: call it off the main
// thread.
class TanuFeedbackService {
  public:
    TanuFeedbackService() = delete;

    static constexpr const char* defaultBaseURL = "https://tanuforge.com";
    static constexpr const char* baseURLDefaultsKey = "com.tanuforge.feedbackBaseURL";
    static constexpr const char* baseURLEnvironmentVariable = "TANUFORGE_FEEDBACK_BASE_URL";
    static constexpr int maxScreenshots = 5;
    static constexpr std::size_t maxScreenshotBytes = 5 * 1024 * 1024;
    static constexpr std::chrono::seconds uploadTimeout{25};

    using Field = std::pair<std::string, std::string>;

    // The override, else the environment variable, else the preference (each
    // only when not blank), trimmed and without leading or trailing "/"; else
    // the built-in address.
    static std::string resolvedBaseURL(const std::optional<std::string>& override);
    // Lower-cased letters, marks and digits of any script; everything else dropped.
    static std::string normalizedAppSlug(std::string_view name);
    // "Linux <distribution> <version> (<architecture>)", read from
    // /etc/os-release and uname.
    static std::string currentOSDescription();
    // The same from an os-release text and a machine name.
    static std::string osDescription(std::string_view osRelease, std::string_view machine);
    // CFBundleDisplayName, else CFBundleName, else the process name; the
    // first that is not blank, trimmed, else the fallback.
    static std::string resolvedCurrentAppName(const platform::Bundle& bundle, const std::string& fallback);

    // The feedback web page with kind, source, system, program and version in the query.
    static std::optional<std::string> webFeedbackURL(const std::string& appName, const TanuAppVersion& version,
                                                     TanuFeedbackKind kind, TanuLanguage language,
                                                     const std::optional<std::string>& baseURL);
    // Opens webFeedbackURL in the default browser; nothing happens without an address.
    static void openInBrowser(const std::string& appName, const TanuAppVersion& version, TanuFeedbackKind kind,
                              TanuLanguage language, const std::optional<std::string>& baseURL,
                              const platform::Workspace& workspace);

    // A screenshot record for PNG bytes taken from the clipboard: named
    // "clipboard-<seconds since 1970>.png".
    static TanuFeedbackScreenshot clipboardScreenshot(platform::Bytes png, std::chrono::system_clock::time_point now);

    // An image file chosen by the user, read only when its size passes.
    struct ScreenshotFile {
        enum class Outcome { attached, unreadable, tooLarge };
        Outcome outcome = Outcome::unreadable;
        std::optional<TanuFeedbackScreenshot> screenshot;
    };
    // Tests the size first (more than maxScreenshotBytes: tooLarge, nothing
    // read); an unreadable or empty file is unreadable. Blocks on the disk.
    static ScreenshotFile readScreenshotFile(const std::filesystem::path& file);
    // "image/jpeg" for jpg and jpeg, "image/webp", "image/gif"; anything else "image/png".
    static std::string mimeTypeForFileName(const std::string& fileName);

    // Validates, uploads and returns the receipt. Throws TanuFeedbackError;
    // nothing is sent when a check fails. isCancelled (may be empty) is asked
    // while the upload runs; a cancelled upload is a networkFailure.
    static TanuFeedbackReceipt submit(const std::string& appName, const TanuAppVersion& version, TanuFeedbackKind kind,
                                      const std::string& email, const std::string& senderName,
                                      const std::string& subject, const std::string& message,
                                      const std::vector<TanuFeedbackScreenshot>& screenshots, TanuLanguage language,
                                      const std::optional<std::string>& baseURL,
                                      const std::function<bool()>& isCancelled = nullptr);

    // The eleven form fields in their order.
    static std::vector<Field> formFields(const std::string& appName, const TanuAppVersion& version,
                                         TanuFeedbackKind kind, const std::string& email, const std::string& senderName,
                                         const std::string& subject, const std::string& message, TanuLanguage language);
    // multipart/form-data: the non-empty fields, then the screenshots, then the closing line.
    static platform::Bytes buildMultipartBody(const std::string& boundary, const std::vector<Field>& fields,
                                              const std::vector<TanuFeedbackScreenshot>& screenshots);
};

} // namespace tanu::kit
