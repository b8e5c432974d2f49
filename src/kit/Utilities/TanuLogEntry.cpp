/*
 * Converts a log record to and from a JSON object of texts; both directions must keep the same
 * keys, since reading refuses an object that lacks one.
 */
#include "kit/Utilities/TanuLogEntry.h"

namespace tanu::kit {

platform::Json TanuLogEntry::toJson() const
{
    return platform::Json(platform::Json::Object{
        {"id", id},
        {"timestamp", timestamp},
        {"level", rawValue(level)},
        {"category", category},
        {"message", message},
        {"version", version},
        {"build", build},
    });
}

std::optional<TanuLogEntry> TanuLogEntry::fromJson(const platform::Json& json)
{
    TanuLogEntry entry;
    std::string levelText;
    const std::pair<const char*, std::string*> fields[] = {
        {"id", &entry.id},           {"timestamp", &entry.timestamp},
        {"level", &levelText},       {"category", &entry.category},
        {"message", &entry.message}, {"version", &entry.version},
        {"build", &entry.build},
    };
    // The first missing member ends the reading, so a half-filled entry is never returned. The
    // level is read into a text of its own because it still has to be converted.
    for (auto [key, target] : fields) {
        const std::string* value = json.stringMember(key);
        if (!value)
            return std::nullopt;
        *target = *value;
    }
    auto level = tanuLogLevelFromRawValue(levelText);
    if (!level)
        return std::nullopt;
    entry.level = *level;
    return entry;
}

} // namespace tanu::kit
