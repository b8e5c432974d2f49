#pragma once

#include "platform/io/Bytes.h"
#include "platform/json/Json.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tanu::platform {

// The user's preferences of one application domain: typed values (text,
// number, Boolean, bytes, arrays, dictionaries) kept as one JSON object in
// $XDG_CONFIG_HOME/Tanuforge/<domain>.json. Every read sees the file's
// current contents (a change by another process shows at the next read);
// every write replaces the file atomically. One lock serialises all domains
// in the process, and a change (read, modify, write) holds the domain's lock
// file (<domain>.json.lock, flock) so that processes never lose each other's
// keys. A file that cannot be parsed reads as empty and is never overwritten:
// the next change first renames it to <domain>.json.damaged-<UTC time> (and
// says so in the system log). Bytes are kept as {"$data": "<Base64>"}.
class Preferences {
  public:
    explicit Preferences(std::string domain);

    // The running programs' own domain, "com.tanuforge.tanupdf".
    static Preferences& standard();
    static constexpr const char* standardDomain = "com.tanuforge.tanupdf";

    const std::string& domain() const { return domain_; }
    std::filesystem::path filePath() const;

    std::optional<Json> value(const std::string& key) const;
    std::optional<std::string> string(const std::string& key) const;
    std::optional<double> number(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::optional<Bytes> data(const std::string& key) const;
    // An object that is not a bytes value; any other shape reads as none.
    std::optional<Json::Object> dictionary(const std::string& key) const;
    // The whole domain as one object.
    Json dictionaryRepresentation() const;

    // Writes fail silently (like the platform's defaults): an unwritable
    // folder leaves the previous file in place. `set` refuses (false, nothing
    // written) a value the file could not be read back with (nesting past
    // the JSON reader's 512 levels, a number it cannot hold).
    bool set(const std::string& key, Json value);
    bool setData(const std::string& key, const Bytes& bytes);
    void remove(const std::string& key);

    // The stored form of bytes, also inside arrays and dictionaries; none
    // for any other value.
    static Json dataValue(const Bytes& bytes);
    static std::optional<Bytes> bytesOf(const Json& value);

  private:
    std::string domain_;
};

} // namespace tanu::platform
