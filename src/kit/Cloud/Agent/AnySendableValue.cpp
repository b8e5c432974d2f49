/*
 * Holds a JSON-like value of one of six cases and converts it in two ways. toFoundation and
 * fromFoundation map it to plain JSON, while encoded and decode use a tagged form, in which a
 * value is an object whose key names the case and whose payload sits under "_0". The two forms are
 * not interchangeable. Object keys are brought to Unicode NFC when a map is built from members or
 * JSON, so different spellings of one character meet in one key. stringValue, boolValue and
 * intValue read across cases and return none where they have no reading.
 */
#include "kit/Cloud/Agent/AnySendableValue.h"

#include "kit/Cloud/Agent/TanuAgentCodingError.h"
#include "platform/unicode/Unicode.h"

#include <charconv>
#include <cmath>

namespace tanu::kit {

using platform::Json;
namespace unicode = platform::unicode;

namespace {
// A double holds 2^63 exactly but not INT64_MAX, which would round up to 2^63. That is why the
// upper bound below is exclusive.
constexpr double twoTo63 = 9223372036854775808.0;

// Must hold before a cast to int64, since casting a double outside the range is undefined. NaN
// fails both comparisons and so counts as outside.
bool inInt64Range(double value)
{
    return value >= -twoTo63 && value < twoTo63;
}
} // namespace

AnySendableValue AnySendableValue::string(std::string text)
{
    AnySendableValue v;
    v.value_ = std::move(text);
    return v;
}

AnySendableValue AnySendableValue::number(double value)
{
    AnySendableValue v;
    v.value_ = value;
    return v;
}

AnySendableValue AnySendableValue::boolean(bool value)
{
    AnySendableValue v;
    v.value_ = value;
    return v;
}

AnySendableValue AnySendableValue::array(Array elements)
{
    AnySendableValue v;
    v.value_ = std::move(elements);
    return v;
}

AnySendableValue AnySendableValue::object(const std::vector<std::pair<std::string, AnySendableValue>>& members)
{
    Object map;
    // When two keys have the same NFC form the later member wins: "é" as one code point and "e"
    // with a combining accent are one key.
    for (const auto& [key, value] : members)
        map[unicode::nfc(key)] = value;
    AnySendableValue v;
    v.value_ = std::move(map);
    return v;
}

// Recurses through arrays and objects. A number is passed on as it is, even when not finite,
// whereas encoded() throws for it.
Json AnySendableValue::toFoundation() const
{
    switch (valueCase()) {
    case Case::string:
        return Json(*stringPayload());
    case Case::number:
        return Json(*numberPayload());
    case Case::boolean:
        return Json(*boolPayload());
    case Case::array: {
        Json list = Json::array();
        for (const auto& element : *arrayPayload())
            list.push_back(element.toFoundation());
        return list;
    }
    case Case::object:
        return sendableMapToJson(*objectPayload());
    case Case::null:
        break;
    }
    return Json();
}

AnySendableValue AnySendableValue::fromFoundation(const Json& json)
{
    switch (json.type()) {
    case Json::Type::string:
        return string(json.asString());
    case Json::Type::boolean:
        return boolean(json.asBool());
    case Json::Type::integer:
        // Numbers are kept as doubles, so integers beyond 2^53 can change: 9007199254740993
        // becomes 9007199254740992.
        return number(static_cast<double>(json.asInt()));
    case Json::Type::number:
        return number(json.asDouble());
    case Json::Type::array: {
        Array elements;
        for (const auto& element : json.asArray())
            elements.push_back(fromFoundation(element));
        return array(std::move(elements));
    }
    case Json::Type::object: {
        AnySendableValue v;
        // sendableMapFromJson calls fromFoundation for each member, so nested objects are handled
        // by the two calling each other.
        v.value_ = sendableMapFromJson(json);
        return v;
    }
    case Json::Type::null:
        break;
    }
    return null();
}

std::optional<std::string> AnySendableValue::stringValue() const
{
    if (const auto* text = stringPayload())
        return *text;
    if (const auto* flag = boolPayload())
        return *flag ? "true" : "false";
    if (const auto* value = numberPayload()) {
        double n = *value;
        // Whole numbers are written without a fraction: 12.0 gives "12" and -0.0 gives "0".
        if (std::isfinite(n) && std::trunc(n) == n && inInt64Range(n))
            return std::to_string(static_cast<std::int64_t>(n));
        if (std::isnan(n))
            return "nan";
        if (std::isinf(n))
            return n > 0 ? "inf" : "-inf";
        char buffer[64];
        // Without a format, to_chars writes the shortest text that reads back as the same double,
        // at most 24 characters, so the buffer is large enough. Whole numbers beyond the int64
        // range come here too: 1e20 gives "1e+20".
        auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
        return std::string(buffer, result.ptr);
    }
    return std::nullopt;
}

std::optional<bool> AnySendableValue::boolValue() const
{
    if (const auto* flag = boolPayload())
        return *flag;
    if (const auto* text = stringPayload()) {
        // Text outside these three spellings is false, not none, so "no" and "maybe" read alike.
        // Spaces are not trimmed. A number gives none, even 1.
        const std::string lower = unicode::lowercased(*text);
        return lower == "true" || lower == "1" || lower == "yes";
    }
    return std::nullopt;
}

std::optional<std::int64_t> AnySendableValue::intValue() const
{
    if (const auto* value = numberPayload()) {
        if (!std::isfinite(*value) || !inInt64Range(*value))
            return std::nullopt;
        // The fraction is cut off towards zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<std::int64_t>(std::trunc(*value));
    }
    if (const auto* text = stringPayload()) {
        std::string_view digits = *text;
        bool negative = false;
        // One sign is taken off by hand, because from_chars accepts no sign for an unsigned type.
        // "+5" gives 5, while "--5" fails the digit check below.
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
            negative = digits.front() == '-';
            digits.remove_prefix(1);
        }
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        // Parse the magnitude as unsigned so that -2^63 fits.
        std::uint64_t magnitude = 0;
        auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
        // Digits that need more than 64 bits make from_chars report an error, which gives none.
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
            return std::nullopt;
        constexpr std::uint64_t limit = 9223372036854775808ull;
        if (negative) {
            if (magnitude > limit)
                return std::nullopt;
            // 2^63 has no positive int64 to negate, so "-9223372036854775808" is mapped to
            // INT64_MIN directly.
            return magnitude == limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
        }
        // 9223372036854775807 still passes; one more gives none.
        if (magnitude >= limit)
            return std::nullopt;
        return static_cast<std::int64_t>(magnitude);
    }
    return std::nullopt;
}

bool operator==(const AnySendableValue& a, const AnySendableValue& b)
{
    if (a.valueCase() != b.valueCase())
        return false;
    switch (a.valueCase()) {
    case AnySendableValue::Case::string:
        // The plain comparison comes first to spare equal texts the normalisation. Texts that
        // differ just in how an accented letter is composed are equal as well.
        return *a.stringPayload() == *b.stringPayload() ||
               unicode::nfc(*a.stringPayload()) == unicode::nfc(*b.stringPayload());
    case AnySendableValue::Case::number:
        // NaN is not equal to itself, so a value that holds one, even deep in an array, differs
        // from its own copy.
        return *a.numberPayload() == *b.numberPayload();
    case AnySendableValue::Case::boolean:
        return *a.boolPayload() == *b.boolPayload();
    case AnySendableValue::Case::array:
        return *a.arrayPayload() == *b.arrayPayload();
    case AnySendableValue::Case::object:
        return *a.objectPayload() == *b.objectPayload();
    case AnySendableValue::Case::null:
        return true;
    }
    return false;
}

namespace {

// These names are the keys of the tagged form, written by encoded() and looked up by decodeAt.
// Changing one makes values encoded earlier unreadable.
const char* caseName(AnySendableValue::Case c)
{
    switch (c) {
    case AnySendableValue::Case::string:
        return "string";
    case AnySendableValue::Case::number:
        return "number";
    case AnySendableValue::Case::boolean:
        return "bool";
    case AnySendableValue::Case::array:
        return "array";
    case AnySendableValue::Case::object:
        return "object";
    case AnySendableValue::Case::null:
        return "null";
    }
    return "null";
}

// Builds the path reported in errors, such as "array._0.Index 2.number" for a fault in the third
// element of a top-level array.
std::string join(const std::string& path, const std::string& key)
{
    return path.empty() ? key : path + "." + key;
}

// Being noreturn, it lets callers use the value right after the check without a branch of their
// own.
[[noreturn]] void mismatch(const std::string& path, const std::string& expected)
{
    throw TanuAgentCodingError(TanuAgentCodingError::Case::typeMismatch, path,
                               "Expected to decode " + expected + " but found something else.");
}

// Decodes one tagged value and recurses for elements and members, extending the path on the way.
// The checks build on each other: the case must be settled before its container is looked up, and
// the container must be an object before "_0" is.
AnySendableValue decodeAt(const Json& coded, const std::string& path)
{
    if (!coded.isObject())
        mismatch(path, "AnySendableValue");
    const AnySendableValue::Case cases[] = {AnySendableValue::Case::string,  AnySendableValue::Case::number,
                                            AnySendableValue::Case::boolean, AnySendableValue::Case::array,
                                            AnySendableValue::Case::object,  AnySendableValue::Case::null};
    std::optional<AnySendableValue::Case> found;
    int count = 0;
    // Counts the known case names and ignores other keys. An object with both "string" and
    // "number" counts 2 and is refused, as is one with neither.
    for (auto c : cases)
        if (coded.find(caseName(c))) {
            found = c;
            ++count;
        }
    if (count != 1)
        throw TanuAgentCodingError(TanuAgentCodingError::Case::typeMismatch, path,
                                   "Invalid number of keys found, expected one.");
    const std::string casePath = join(path, caseName(*found));
    const Json& nested = *coded.find(caseName(*found));
    if (!nested.isObject())
        mismatch(casePath, "a keyed container");
    // Null has no payload, so it must return before "_0" is demanded: {"null":{}} is complete.
    if (*found == AnySendableValue::Case::null)
        return AnySendableValue::null();
    const Json* payload = nested.find("_0");
    const std::string payloadPath = join(casePath, "_0");
    if (!payload)
        throw TanuAgentCodingError(TanuAgentCodingError::Case::keyNotFound, casePath,
                                   "No value associated with key \"_0\".");
    switch (*found) {
    case AnySendableValue::Case::string:
        if (!payload->isString())
            mismatch(payloadPath, "String");
        return AnySendableValue::string(payload->asString());
    case AnySendableValue::Case::number:
        if (!payload->isNumber())
            mismatch(payloadPath, "Double");
        return AnySendableValue::number(payload->asDouble());
    case AnySendableValue::Case::boolean:
        if (!payload->isBool())
            mismatch(payloadPath, "Bool");
        return AnySendableValue::boolean(payload->asBool());
    case AnySendableValue::Case::array: {
        if (!payload->isArray())
            mismatch(payloadPath, "Array");
        AnySendableValue::Array elements;
        std::size_t index = 0;
        for (const auto& element : payload->asArray())
            elements.push_back(decodeAt(element, join(payloadPath, "Index " + std::to_string(index++))));
        return AnySendableValue::array(std::move(elements));
    }
    case AnySendableValue::Case::object: {
        if (!payload->isObject())
            mismatch(payloadPath, "Dictionary");
        std::vector<std::pair<std::string, AnySendableValue>> members;
        for (const auto& [key, value] : payload->asObject())
            members.emplace_back(key, decodeAt(value, join(payloadPath, key)));
        // Goes through object() so that decoded keys are normalised like those of a value built in
        // code.
        return AnySendableValue::object(members);
    }
    // Null has already returned above; the case is listed so that the switch names all six.
    case AnySendableValue::Case::null:
        break;
    }
    return AnySendableValue::null();
}

} // namespace

Json AnySendableValue::encoded() const
{
    Json nested = Json::object();
    switch (valueCase()) {
    case Case::string:
    case Case::boolean:
        // Text and flags look the same in both forms, so the plain conversion serves as the
        // payload. Arrays and objects cannot use it, because each element needs its own tag: an
        // array holding true becomes {"array":{"_0":[{"bool":{"_0":true}}]}}.
        nested.set("_0", toFoundation());
        break;
    case Case::number:
        // JSON has no NaN or infinity. The exception leaves the whole recursion, so one such
        // number makes the entire value fail to encode.
        if (!std::isfinite(*numberPayload()))
            throw platform::JsonError("number is not finite");
        nested.set("_0", *numberPayload());
        break;
    case Case::array: {
        Json list = Json::array();
        for (const auto& element : *arrayPayload())
            list.push_back(element.encoded());
        nested.set("_0", std::move(list));
        break;
    }
    case Case::object: {
        Json members = Json::object();
        for (const auto& [key, value] : *objectPayload())
            members.set(key, value.encoded());
        nested.set("_0", std::move(members));
        break;
    }
    // The nested object stays empty, which is what decodeAt accepts for null.
    case Case::null:
        break;
    }
    Json coded = Json::object();
    coded.set(caseName(valueCase()), std::move(nested));
    return coded;
}

AnySendableValue AnySendableValue::decode(const Json& coded)
{
    return decodeAt(coded, "");
}

AnySendableMap sendableMapFromJson(const Json& object)
{
    AnySendableMap map;
    // Anything but an object gives an empty map and no error, so a caller that must tell the two
    // apart has to check the type first. Of two keys with the same NFC form, the one read later
    // wins.
    if (object.isObject())
        for (const auto& [key, value] : object.asObject())
            map[unicode::nfc(key)] = AnySendableValue::fromFoundation(value);
    return map;
}

Json sendableMapToJson(const AnySendableMap& map)
{
    Json object = Json::object();
    for (const auto& [key, value] : map)
        object.set(key, value.toFoundation());
    return object;
}

} // namespace tanu::kit
