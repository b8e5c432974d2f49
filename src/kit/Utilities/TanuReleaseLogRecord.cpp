#include "kit/Utilities/TanuReleaseLogRecord.h"

#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::kit {

namespace {

using platform::Json;

// The language tags to try, in order, for one language.
std::vector<std::string> lookupTags(TanuLanguage language)
{
    std::vector<std::string> tags{std::string(language.rawValue())};
    if (language == TanuLanguage::ptPT)
        tags.emplace_back("pt-BR");
    if (language == TanuLanguage::zhHant)
        tags.emplace_back("zh-Hans");
    tags.emplace_back("en");
    return tags;
}

// Each reader leaves the target alone when the member is absent or null and
// returns false when it has another type.
bool readString(const Json& object, const char* key, std::string& target)
{
    const Json* value = object.find(key);
    if (!value || value->isNull())
        return true;
    if (!value->isString())
        return false;
    target = value->asString();
    return true;
}

bool readInteger(const Json& object, const char* key, std::int64_t& target)
{
    const Json* value = object.find(key);
    if (!value || value->isNull())
        return true;
    if (!value->isNumber())
        return false;
    try {
        target = value->asInt();
    } catch (const platform::JsonError&) {
        return false; // a fraction or out of range
    }
    return true;
}

bool toStrings(const Json& value, std::vector<std::string>& target)
{
    if (!value.isArray())
        return false;
    std::vector<std::string> lines;
    for (const Json& line : value.asArray()) {
        if (!line.isString())
            return false;
        lines.push_back(line.asString());
    }
    target = std::move(lines);
    return true;
}

bool readStrings(const Json& object, const char* key, std::vector<std::string>& target)
{
    const Json* value = object.find(key);
    if (!value || value->isNull())
        return true;
    return toStrings(*value, target);
}

template <typename Value, typename Convert>
bool readMap(const Json& object, const char* key, std::map<std::string, Value>& target, Convert convert)
{
    const Json* value = object.find(key);
    if (!value || value->isNull())
        return true;
    if (!value->isObject())
        return false;
    std::map<std::string, Value> map;
    for (const auto& [tag, member] : value->asObject()) {
        Value converted{};
        if (!convert(member, converted))
            return false;
        map[tag] = std::move(converted);
    }
    target = std::move(map);
    return true;
}

Json stringsJson(const std::vector<std::string>& lines)
{
    Json::Array array;
    for (const auto& line : lines)
        array.emplace_back(line);
    return Json(std::move(array));
}

} // namespace

std::string TanuReleaseLogRecord::id() const
{
    return fmt::format("{}-{}-{}-{}", timestamp, app, toVersion, toBuild);
}

std::string TanuReleaseLogRecord::shortDate() const
{
    return platform::unicode::graphemePrefix(timestamp, 10);
}

std::string TanuReleaseLogRecord::localizedSummary(TanuLanguage language) const
{
    for (const auto& tag : lookupTags(language)) {
        auto found = summaryI18n.find(tag);
        if (found != summaryI18n.end() && !found->second.empty())
            return found->second;
    }
    return summary;
}

std::vector<std::string> TanuReleaseLogRecord::localizedDetails(TanuLanguage language) const
{
    for (const auto& tag : lookupTags(language)) {
        auto found = detailsI18n.find(tag);
        if (found != detailsI18n.end() && !found->second.empty())
            return found->second;
    }
    return details;
}

Json TanuReleaseLogRecord::toJson() const
{
    Json::Object summaries;
    for (const auto& [tag, text] : summaryI18n)
        summaries.emplace_back(tag, text);
    Json::Object detailLists;
    for (const auto& [tag, lines] : detailsI18n)
        detailLists.emplace_back(tag, stringsJson(lines));
    return Json(Json::Object{
        {"timestamp", timestamp},
        {"app", app},
        {"fromVersion", fromVersion},
        {"toVersion", toVersion},
        {"fromBuild", Json(static_cast<long long>(fromBuild))},
        {"toBuild", Json(static_cast<long long>(toBuild))},
        {"bumpKind", bumpKind},
        {"section", section},
        {"summary", summary},
        {"details", stringsJson(details)},
        {"summary_i18n", Json(std::move(summaries))},
        {"details_i18n", Json(std::move(detailLists))},
        {"gitCommit", gitCommit},
    });
}

std::optional<TanuReleaseLogRecord> TanuReleaseLogRecord::fromJson(const Json& json)
{
    if (!json.isObject())
        return std::nullopt;
    TanuReleaseLogRecord record;
    auto toString = [](const Json& value, std::string& target) {
        if (!value.isString())
            return false;
        target = value.asString();
        return true;
    };
    bool ok = readString(json, "timestamp", record.timestamp) && readString(json, "app", record.app) &&
              readString(json, "fromVersion", record.fromVersion) && readString(json, "toVersion", record.toVersion) &&
              readInteger(json, "fromBuild", record.fromBuild) && readInteger(json, "toBuild", record.toBuild) &&
              readString(json, "bumpKind", record.bumpKind) && readString(json, "section", record.section) &&
              readString(json, "summary", record.summary) && readStrings(json, "details", record.details) &&
              readMap(json, "summary_i18n", record.summaryI18n, toString) &&
              readMap(json, "details_i18n", record.detailsI18n, toStrings) &&
              readString(json, "gitCommit", record.gitCommit);
    if (!ok)
        return std::nullopt;
    return record;
}

} // namespace tanu::kit
