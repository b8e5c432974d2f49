/*
 * Keeps tokens as members of a JSON object in a primary file and, where given, a legacy one.
 * Reading tries the primary file first. Changing a token reads the file again, alters one member
 * and hands the whole object to persistPrivateMap(), which is how the other members survive.
 * Nothing is cached or locked here, so callers on several threads have to serialize save() and
 * clear() themselves.
 */
#include "kit/Cloud/Account/TanuAccountTokenFile.h"

#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"

#include <cstdlib>
#include <system_error>

namespace tanu::kit {

namespace fs = std::filesystem;
using platform::Json;

TanuAccountTokenFile::TanuAccountTokenFile(fs::path primaryAccountFile, std::optional<fs::path> legacySeoAccountFile)
    : primary_(std::move(primaryAccountFile)), legacy_(std::move(legacySeoAccountFile))
{
}

TanuAccountTokenFile TanuAccountTokenFile::locate(const std::optional<fs::path>& accountDirectory,
                                                  const std::optional<fs::path>& legacySeoDirectory)
{
    if (accountDirectory) {
        std::optional<fs::path> legacy;
        if (legacySeoDirectory)
            legacy = *legacySeoDirectory / fileName;
        return {*accountDirectory / fileName, legacy};
    }
    const char* dir = std::getenv("TANUFORGE_ACCOUNT_DIR");
    // The second variable is asked only when the first is unset. A first one that is set but blank
    // ends the search here and leads to the default folders below.
    if (!dir)
        dir = std::getenv("REDIVADIRA_ACCOUNT_DIR");
    if (dir && !platform::unicode::trimmed(dir).empty())
        return {fs::path(dir) / fileName, std::nullopt};
    const auto base = platform::paths::applicationSupportDirectory();
    return {base / folderName / fileName, base / legacyFolderName / fileName};
}

std::optional<std::string> TanuAccountTokenFile::acceptableToken(std::string_view token)
{
    auto trimmed = platform::unicode::trimmed(token);
    if (trimmed.empty())
        return std::nullopt;
    // Unsigned, because bytes of 0x80 and above would be negative in a signed char and count as
    // control characters; "é" (0xC3 0xA9) has to pass.
    for (unsigned char c : trimmed)
        if (c < 0x20 || c == 0x7f)
            return std::nullopt;
    return trimmed;
}

std::optional<Json> TanuAccountTokenFile::readObject(const fs::path& file)
{
    // A missing file, a failed read and a syntax error all end as no object.
    try {
        auto json = Json::parse(platform::readTextFile(file));
        if (json.isObject())
            return json;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::optional<std::string> TanuAccountTokenFile::token(const std::string& key) const
{
    auto fromFile = [&](const fs::path& file) -> std::optional<std::string> {
        auto map = readObject(file);
        if (!map)
            return std::nullopt;
        const auto* value = map->stringMember(key);
        if (!value)
            return std::nullopt;
        return acceptableToken(*value);
    };
    // An unusable value in the primary file, not just a missing one, also leads on to the legacy
    // file.
    if (auto t = fromFile(primary_))
        return t;
    if (legacy_)
        return fromFile(*legacy_);
    return std::nullopt;
}

bool TanuAccountTokenFile::save(const std::string& key, std::string_view token) const
{
    // Checked before either file is touched, so a refused token changes nothing.
    auto accepted = acceptableToken(token);
    if (!accepted)
        return false;
    auto write = [&](const fs::path& file) {
        // Only our member changes; a file that is no object is replaced.
        auto map = readObject(file).value_or(Json::object());
        map.set(key, *accepted);
        return persistPrivateMap(map, file);
    };
    // Only this result is reported; a failed write to the legacy file does not turn the save into
    // a failure.
    const bool saved = write(primary_);
    // The older sibling product's file is kept in step only where it exists.
    std::error_code ec;
    if (legacy_ && fs::is_regular_file(*legacy_, ec))
        write(*legacy_);
    return saved;
}

bool TanuAccountTokenFile::clear(const std::string& key) const
{
    bool ok = true;
    auto clearIn = [&](const fs::path& file) {
        auto map = readObject(file);
        // When nothing was erased the file is not rewritten.
        if (!map || !map->erase(key))
            return;
        // The write stands first in the expression, so the second file is still written after the
        // first one failed, and an earlier failure stays in ok.
        ok = persistPrivateMap(*map, file) && ok;
    };
    clearIn(primary_);
    if (legacy_)
        clearIn(*legacy_);
    return ok;
}

bool TanuAccountTokenFile::persistPrivateMap(const Json& map, const fs::path& file)
{
    const auto folder = file.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return false;
    // replace sets the mode of a folder that was already there as well as that of a new one.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    std::string bytes;
    try {
        platform::JsonWriteOptions options;
        options.pretty = true;
        // The text is complete before the file is touched, so an object that cannot be serialized
        // leaves the old content in place.
        bytes = map.dump(options);
    } catch (const platform::JsonError&) {
        return false;
    }
    try {
        platform::AtomicWriteOptions options;
        options.mode = 0600;
        // A file that had a wider mode gets 0600 with its new content.
        options.keepExistingMode = false;
        platform::writeFileAtomically(file, bytes, options);
    } catch (const platform::FileError&) {
        return false;
    }
    return true;
}

} // namespace tanu::kit
