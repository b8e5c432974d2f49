/*
 * Reads the members of a JSON object strictly by type and reports the first fault with its path. A
 * public reader fetches the member through required or optional, then hands it with its path to a
 * private read function that checks and converts it. Those functions take any value and path, so
 * the list readers reuse them per element. Decoders refer to the parsed Json without copying it,
 * so it must outlive them.
 */
#include "platform/json/JsonDecoder.h"

#include <cmath>
#include <limits>

namespace tanu::platform {

namespace {

const char* kindName(JsonDecodeError::Kind kind)
{
    switch (kind) {
    case JsonDecodeError::Kind::malformed:
        return "malformed JSON";
    case JsonDecodeError::Kind::missingKey:
        return "missing key";
    case JsonDecodeError::Kind::nullValue:
        return "null value";
    case JsonDecodeError::Kind::wrongType:
        return "wrong type";
    case JsonDecodeError::Kind::invalidValue:
        return "invalid value";
    }
    return "";
}

} // namespace

// Builds texts such as "wrong type at models[3].name: expected a string". The base class is
// initialized before the members, so path is still intact for the message when it is moved into
// path_ afterwards.
JsonDecodeError::JsonDecodeError(Kind kind, std::string path, const std::string& detail)
    : JsonError(std::string(kindName(kind)) + " at " + (path.empty() ? std::string("the top level") : path) +
                (detail.empty() ? std::string() : ": " + detail)),
      kind_(kind), path_(std::move(path))
{
}

// object_ is a reference: the value passed in must live as long as the decoder, so a temporary
// Json serves only within the same full expression.
JsonObjectDecoder::JsonObjectDecoder(const Json& value, std::string path, JsonDecodeRules rules)
    : object_(value), path_(std::move(path)), rules_(rules)
{
    // The check reads path_, since path has already been moved from.
    if (!value.isObject())
        throw wrongType(path_, "an object");
}

Json JsonObjectDecoder::parse(std::string_view text)
{
    try {
        return Json::parse(text);
    } catch (const JsonError& error) {
        // The text as a whole is at fault, so the path is empty and the parser's message becomes
        // the detail.
        throw JsonDecodeError(JsonDecodeError::Kind::malformed, "", error.what());
    }
}

std::string JsonObjectDecoder::pathOf(std::string_view key) const
{
    // At the top level "name" stays "name"; under "models[3]" it becomes "models[3].name".
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

JsonDecodeError JsonObjectDecoder::wrongType(const std::string& path, const char* expected)
{
    return JsonDecodeError(JsonDecodeError::Kind::wrongType, path, std::string("expected ") + expected);
}

JsonDecodeError JsonObjectDecoder::invalidValue(const std::string& path, const std::string& detail)
{
    return JsonDecodeError(JsonDecodeError::Kind::invalidValue, path, detail);
}

const Json* JsonObjectDecoder::optional(std::string_view key) const
{
    const Json* value = object_.find(key);
    // A member written as null counts as absent here, whereas required tells the two apart by kind
    // of error.
    return value && !value->isNull() ? value : nullptr;
}

const Json& JsonObjectDecoder::required(std::string_view key) const
{
    const Json* value = object_.find(key);
    if (!value)
        throw JsonDecodeError(JsonDecodeError::Kind::missingKey, pathOf(key), "");
    if (value->isNull())
        throw JsonDecodeError(JsonDecodeError::Kind::nullValue, pathOf(key), "");
    return *value;
}

std::string JsonObjectDecoder::readString(const Json& value, const std::string& path) const
{
    if (!value.isString())
        throw wrongType(path, "a string");
    return value.asString();
}

std::int64_t JsonObjectDecoder::readInteger(const Json& value, const std::string& path) const
{
    if (value.isInteger())
        return value.asInt();
    // Numbers written with a fraction or exponent arrive as doubles, and so do integers from 2^63
    // up. With integersWithFraction set, 12.0 gives 12, while 12.5 and 9223372036854775808 are
    // invalid values; without it, all three are the wrong type.
    if (value.type() == Json::Type::number && rules_.integersWithFraction) {
        double d = value.asDouble();
        // Whole values inside the signed 64-bit range (2^63 itself is outside).
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
        throw invalidValue(path, "not an integer within the 64-bit range");
    }
    throw wrongType(path, "an integer");
}

std::int32_t JsonObjectDecoder::readInteger32(const Json& value, const std::string& path) const
{
    // The 64-bit reader applies the type and fraction rules first, so only the range is left to
    // check: 3000000000 passes there and is refused here.
    const std::int64_t wide = readInteger(value, path);
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        throw invalidValue(path, "not an integer within the 32-bit range");
    return static_cast<std::int32_t>(wide);
}

std::vector<std::int32_t> JsonObjectDecoder::readIntegers32(const Json& value, const std::string& path) const
{
    if (!value.isArray())
        throw wrongType(path, "an array of integers");
    std::vector<std::int32_t> out;
    out.reserve(value.size());
    // The index goes into the path, so a bad third element of "sizes" is reported at "sizes[2]".
    // Its exception discards the elements read so far.
    for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(readInteger32(value.asArray()[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

double JsonObjectDecoder::readReal(const Json& value, const std::string& path) const
{
    if (!value.isNumber())
        throw wrongType(path, "a number");
    double d = value.asDouble();
    // Integers are accepted and converted, so 3 reads as 3.0. A Json built from a double can hold
    // infinity or NaN, which is refused here.
    if (!std::isfinite(d))
        throw invalidValue(path, "not a finite number");
    return d;
}

bool JsonObjectDecoder::readBoolean(const Json& value, const std::string& path) const
{
    // Numbers are not converted: 0 and 1 are refused as the wrong type.
    if (!value.isBool())
        throw wrongType(path, "true or false");
    return value.asBool();
}

std::vector<std::string> JsonObjectDecoder::readStrings(const Json& value, const std::string& path) const
{
    if (!value.isArray())
        throw wrongType(path, "an array of strings");
    std::vector<std::string> out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(readString(value.asArray()[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

// Defines a required reader and its optional twin around one read function, so both apply the same
// checks. The optional one gives nothing only for a missing or null member; a present member of
// the wrong type still throws.
#define TANU_JSON_READER(Name, OptionalName, Type, Reader)                                                             \
    Type JsonObjectDecoder::Name(std::string_view key) const                                                           \
    {                                                                                                                  \
        return Reader(required(key), pathOf(key));                                                                     \
    }                                                                                                                  \
    std::optional<Type> JsonObjectDecoder::OptionalName(std::string_view key) const                                    \
    {                                                                                                                  \
        const Json* value = optional(key);                                                                             \
        if (!value)                                                                                                    \
            return std::nullopt;                                                                                       \
        return Reader(*value, pathOf(key));                                                                            \
    }

TANU_JSON_READER(string, optionalString, std::string, readString)
TANU_JSON_READER(integer, optionalInteger, std::int64_t, readInteger)
TANU_JSON_READER(integer32, optionalInteger32, std::int32_t, readInteger32)
TANU_JSON_READER(real, optionalReal, double, readReal)
TANU_JSON_READER(boolean, optionalBoolean, bool, readBoolean)
TANU_JSON_READER(strings, optionalStrings, std::vector<std::string>, readStrings)

#undef TANU_JSON_READER

std::vector<std::int32_t> JsonObjectDecoder::integers32(std::string_view key) const
{
    // Written out by hand because this list has no optional twin, which the macro would also
    // define.
    return readIntegers32(required(key), pathOf(key));
}

// An empty list gives an empty array, not null, so a required list still decodes after a round
// trip.
Json JsonObjectEncoder::strings(const std::vector<std::string>& values)
{
    Json::Array array;
    array.reserve(values.size());
    for (const auto& v : values)
        array.emplace_back(v);
    return Json(std::move(array));
}

} // namespace tanu::platform
