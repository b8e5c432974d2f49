#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

// The first fault of a strict decode, with the path of the member where it
// was found ("models[3].capabilities.audioOutput"; empty for the top level).
class JsonDecodeError : public JsonError {
  public:
    enum class Kind { malformed, missingKey, nullValue, wrongType, invalidValue };

    JsonDecodeError(Kind kind, std::string path, const std::string& detail);
    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }

  private:
    Kind kind_;
    std::string path_;
};

// What a record's format decides beyond the common rules.
struct JsonDecodeRules {
    // Whether an integer may be written with a zero fraction (12.0) as well
    // as without one (12). When false, 12.0 is the wrong type for an integer.
    bool integersWithFraction = true;
};

// Strict typed reading of one JSON object, for records whose whole document
// decodes or none of it does. Required members must be present and not null;
// optional members may be missing or null (both read as nothing); types are
// exact: a text is a string, an integer an integral number within the signed
// 64-bit range (a 32-bit one within that range), a real any finite number,
// a Boolean only true or false. Members the record does not read are ignored.
// Nested records keep the rules of their parent. Every fault throws
// JsonDecodeError naming the member's path.
//
//   auto json = JsonObjectDecoder::parse(bytes);
//   JsonObjectDecoder root(json);
//   auto version = root.integer("schemaVersion");
//   auto models = root.records("models", [](const JsonObjectDecoder& m) { return Model::decode(m); });
class JsonObjectDecoder {
  public:
    // Throws wrongType when the value is not an object.
    explicit JsonObjectDecoder(const Json& value, std::string path = {}, JsonDecodeRules rules = {});
    JsonObjectDecoder(const Json& value, JsonDecodeRules rules) : JsonObjectDecoder(value, {}, rules) {}

    // Parses a whole JSON text; malformed text throws JsonDecodeError (kind malformed).
    static Json parse(std::string_view text);

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const;

    std::string string(std::string_view key) const;
    std::optional<std::string> optionalString(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::int32_t integer32(std::string_view key) const;
    std::optional<std::int32_t> optionalInteger32(std::string_view key) const;
    std::vector<std::int32_t> integers32(std::string_view key) const;
    double real(std::string_view key) const;
    std::optional<double> optionalReal(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    std::vector<std::string> strings(std::string_view key) const;
    std::optional<std::vector<std::string>> optionalStrings(std::string_view key) const;

    // A nested record: decode(const JsonObjectDecoder&) -> T.
    template <class Decode> auto record(std::string_view key, Decode decode) const
    {
        return decode(JsonObjectDecoder(required(key), pathOf(key), rules_));
    }
    template <class Decode>
    auto optionalRecord(std::string_view key, Decode decode) const
        -> std::optional<decltype(decode(std::declval<const JsonObjectDecoder&>()))>
    {
        const Json* value = optional(key);
        if (!value)
            return std::nullopt;
        return decode(JsonObjectDecoder(*value, pathOf(key), rules_));
    }
    // A list of records, in order.
    template <class Decode> auto records(std::string_view key, Decode decode) const
    {
        return readRecords(required(key), pathOf(key), decode);
    }
    template <class Decode>
    auto optionalRecords(std::string_view key, Decode decode) const
        -> std::optional<std::vector<decltype(decode(std::declval<const JsonObjectDecoder&>()))>>
    {
        const Json* value = optional(key);
        if (!value)
            return std::nullopt;
        return readRecords(*value, pathOf(key), decode);
    }

    // The raw member for a custom rule; nullptr when missing or null.
    const Json* optional(std::string_view key) const;
    // Throws missingKey or nullValue.
    const Json& required(std::string_view key) const;

    static JsonDecodeError wrongType(const std::string& path, const char* expected);
    static JsonDecodeError invalidValue(const std::string& path, const std::string& detail);

  private:
    template <class Decode> auto readRecords(const Json& list, const std::string& path, Decode decode) const
    {
        std::vector<decltype(decode(std::declval<const JsonObjectDecoder&>()))> out;
        if (!list.isArray())
            throw wrongType(path, "an array");
        out.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            out.push_back(decode(JsonObjectDecoder(list.asArray()[i], path + "[" + std::to_string(i) + "]", rules_)));
        return out;
    }
    std::string readString(const Json& value, const std::string& path) const;
    std::int64_t readInteger(const Json& value, const std::string& path) const;
    std::int32_t readInteger32(const Json& value, const std::string& path) const;
    std::vector<std::int32_t> readIntegers32(const Json& value, const std::string& path) const;
    double readReal(const Json& value, const std::string& path) const;
    bool readBoolean(const Json& value, const std::string& path) const;
    std::vector<std::string> readStrings(const Json& value, const std::string& path) const;

    const Json& object_;
    std::string path_;
    JsonDecodeRules rules_;
};

// Sets the member only when the value is present (never as null).
template <class T> void setOptional(Json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        object.set(key, Json(*value));
}

// Writing side of the same records: members in field order, optional ones
// only when they hold a value.
class JsonObjectEncoder {
  public:
    JsonObjectEncoder& set(std::string_view key, Json value)
    {
        json_.set(key, std::move(value));
        return *this;
    }
    template <class T> JsonObjectEncoder& setOptional(std::string_view key, const std::optional<T>& value)
    {
        if (value)
            json_.set(key, Json(*value));
        return *this;
    }
    JsonObjectEncoder& setOptional(std::string_view key, const std::optional<std::vector<std::string>>& value)
    {
        if (value)
            json_.set(key, strings(*value));
        return *this;
    }
    static Json strings(const std::vector<std::string>& values);
    Json json() const { return json_; }

  private:
    Json json_ = Json::object();
};

} // namespace tanu::platform
