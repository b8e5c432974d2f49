/*
 * Holds the conversions of one release record: to and from JSON, and to the texts shown for a
 * language. Reading fills a record with defaults member by member, and a wrongly typed member
 * leaves through the decoder's exception, which becomes an empty result. Localized texts are
 * looked up along a chain of language tags and end at the plain summary or details. Writing and
 * reading share their key names, so a key must be changed in both.
 */
#include "kit/Utilities/TanuReleaseLogRecord.h"

#include "platform/json/JsonDecoder.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::kit {

namespace {

using platform::Json;

// The language tags to try, in order, for one language.
std::vector<std::string> lookupTags(TanuLanguage language)
{
    // The language's own tag comes first and "en" last, with a related variant between them for
    // two languages: ptPT tries its own tag, then "pt-BR", then "en".
    std::vector<std::string> tags{std::string(language.rawValue())};
    if (language == TanuLanguage::ptPT)
        tags.emplace_back("pt-BR");
    if (language == TanuLanguage::zhHant)
        tags.emplace_back("zh-Hans");
    tags.emplace_back("en");
    return tags;
}

// A map of language tags to values; none when the member is absent or null.
// A member of another type throws the decoder's fault.
template <typename Value, typename Convert>
std::optional<std::map<std::string, Value>> readMap(const platform::JsonObjectDecoder& record, const char* key,
                                                    Convert convert)
{
    const Json* value = record.optional(key);
    // An absent map is reported as none and not as an empty map, so the caller can keep the
    // field's default.
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        throw platform::JsonObjectDecoder::wrongType(record.pathOf(key), "an object");
    std::map<std::string, Value> map;
    // The path handed to the converter ends in a dot and the tag, such as ".en", so a fault names
    // the exact entry.
    for (const auto& [tag, member] : value->asObject())
        map[tag] = convert(member, record.pathOf(key) + "." + tag);
    return map;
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
    // The version and build before the update are not part of the id, so records that differ only
    // in those share one.
    return fmt::format("{}-{}-{}-{}", timestamp, app, toVersion, toBuild);
}

std::string TanuReleaseLogRecord::shortDate() const
{
    // Ten characters cover the date when the timestamp starts in the form YYYY-MM-DD.
    return platform::unicode::graphemePrefix(timestamp, 10);
}

std::string TanuReleaseLogRecord::localizedSummary(TanuLanguage language) const
{
    for (const auto& tag : lookupTags(language)) {
        auto found = summaryI18n.find(tag);
        // An empty translation counts as missing, so the search goes on to the next tag.
        if (found != summaryI18n.end() && !found->second.empty())
            return found->second;
    }
    return summary;
}

std::vector<std::string> TanuReleaseLogRecord::localizedDetails(TanuLanguage language) const
{
    for (const auto& tag : lookupTags(language)) {
        auto found = detailsI18n.find(tag);
        // Only the list itself is tested: a list holding one blank line is still returned.
        if (found != detailsI18n.end() && !found->second.empty())
            return found->second;
    }
    return details;
}

Json TanuReleaseLogRecord::toJson() const
{
    // Both translation objects are written even without entries, so their keys are present in the
    // output as empty objects.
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
    // Every member may be absent or null (the field keeps its default); one
    // of another type refuses the whole record.
    try {
        const platform::JsonObjectDecoder d(json);
        TanuReleaseLogRecord record;
        // Passing the field's present value as the alternative keeps the default for an absent
        // member.
        auto text = [&](const char* key, std::string& field) { field = d.optionalString(key).value_or(field); };
        auto integer = [&](const char* key, std::int64_t& field) { field = d.optionalInteger(key).value_or(field); };
        text("timestamp", record.timestamp);
        text("app", record.app);
        text("fromVersion", record.fromVersion);
        text("toVersion", record.toVersion);
        integer("fromBuild", record.fromBuild);
        integer("toBuild", record.toBuild);
        text("bumpKind", record.bumpKind);
        text("section", record.section);
        text("summary", record.summary);
        record.details = d.optionalStrings("details").value_or(record.details);
        // The converters receive the path only to name the place in a fault.
        auto toString = [](const Json& value, const std::string& path) {
            if (!value.isString())
                throw platform::JsonObjectDecoder::wrongType(path, "a string");
            return value.asString();
        };
        auto toStrings = [](const Json& value, const std::string& path) {
            if (!value.isArray())
                throw platform::JsonObjectDecoder::wrongType(path, "an array of strings");
            std::vector<std::string> lines;
            for (const Json& line : value.asArray()) {
                // One line that is not a text refuses the record, not just that line, because the
                // exception leaves every loop up to the handler below.
                if (!line.isString())
                    throw platform::JsonObjectDecoder::wrongType(path, "an array of strings");
                lines.push_back(line.asString());
            }
            return lines;
        };
        // The value type is spelled out because readMap cannot deduce it from its arguments; the
        // converter's type is deduced.
        record.summaryI18n = readMap<std::string>(d, "summary_i18n", toString).value_or(record.summaryI18n);
        record.detailsI18n =
            readMap<std::vector<std::string>>(d, "details_i18n", toStrings).value_or(record.detailsI18n);
        text("gitCommit", record.gitCommit);
        return record;
    } catch (const platform::JsonDecodeError&) {
        // Only the decoder's own faults become an empty result; other exceptions, such as running
        // out of memory, pass on to the caller.
        return std::nullopt;
    }
}

} // namespace tanu::kit
