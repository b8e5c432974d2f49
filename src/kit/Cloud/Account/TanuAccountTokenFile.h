#pragma once

#include "platform/json/Json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The private "account.json" shared by the suite's programs: one JSON object
// with one bearer token per gateway under "account-token <gateway address>".
// Members of other gateways, and any other members, are kept as they are.
//
// Every new content is written to a temporary sibling created exclusively
// with mode 0600, flushed, and renamed over the file (folder mode 0700), so
// neither a reader nor another user ever sees a half-written or readable
// file. No lock between processes: the last writer wins.
class TanuAccountTokenFile {
  public:
    TanuAccountTokenFile(std::filesystem::path primaryAccountFile,
                         std::optional<std::filesystem::path> legacySeoAccountFile);

    // The locations: account.json in the given folders when an account folder
    // is given; else in $TANUFORGE_ACCOUNT_DIR (or, only when that is not set
    // at all, $REDIVADIRA_ACCOUNT_DIR) when it is not blank, with no legacy
    // file; else "Tanuforge" below the user's application data folder, with
    // the older sibling product's folder for the legacy file.
    static TanuAccountTokenFile locate(const std::optional<std::filesystem::path>& accountDirectory,
                                       const std::optional<std::filesystem::path>& legacySeoDirectory);

    const std::filesystem::path& primaryAccountFile() const { return primary_; }
    const std::optional<std::filesystem::path>& legacySeoAccountFile() const { return legacy_; }

    // The token under the key, trimmed: the primary file's, else the legacy
    // file's. A blank value, one with control characters, or a file that is
    // no JSON object reads as no token.
    std::optional<std::string> token(const std::string& key) const;

    // Stores the trimmed token under the key in the primary file and, when it
    // already exists, in the legacy file. False when the token is blank or
    // holds control characters (it would break the request header), or when
    // the primary file could not be written (nothing is left behind then).
    bool save(const std::string& key, std::string_view token) const;

    // Removes the key from each file that holds it; a file that is no JSON
    // object, or lacks the key, is left untouched. False when a write failed.
    bool clear(const std::string& key) const;

    // Trimmed of white space and line breaks at both ends; none when nothing
    // is left or a control character remains.
    static std::optional<std::string> acceptableToken(std::string_view token);

    // Writes the object (pretty, sorted keys, "\/") privately to the file.
    static bool persistPrivateMap(const platform::Json& map, const std::filesystem::path& file);

    static constexpr const char* fileName = "account.json";
    static constexpr const char* folderName = "Tanuforge";
    static constexpr const char* legacyFolderName = "com.redivadIRA.redivadIRA";

  private:
    // The file's JSON object; none when it is missing, unreadable or no object.
    static std::optional<platform::Json> readObject(const std::filesystem::path& file);

    std::filesystem::path primary_;
    std::optional<std::filesystem::path> legacy_;
};

} // namespace tanu::kit
