#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tanu::platform {

// Raised for text that is not JSON and for values that cannot be written
// (non-finite numbers, strings that are not valid UTF-8).
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// How a value is written. The default is the form every file and every
// program output of the suite uses: compact, keys sorted, "/" as "\/",
// non-ASCII characters as UTF-8.
struct JsonWriteOptions {
    bool sortKeys = true;
    bool escapeSlashes = true;
    // One member per line, two spaces per level, " : " between name and value.
    bool pretty = false;
    // Strings that are not valid UTF-8 are written with U+FFFD in place of the
    // bad bytes instead of failing (file names on Linux need not be UTF-8).
    bool replaceInvalidUtf8 = false;
};

// A JSON value. Objects keep their members in insertion order (coded forms
// write fields in declaration order); the writer sorts them when asked to.
class Json {
  public:
    enum class Type { null, boolean, integer, number, string, array, object };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(int value) : value_(static_cast<std::int64_t>(value)) {}
    Json(long value) : value_(static_cast<std::int64_t>(value)) {}
    Json(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Json(unsigned value) : value_(static_cast<std::int64_t>(value)) {}
    // Sizes and counts; a value beyond the signed 64-bit range is kept as a double.
    Json(unsigned long value) : Json(static_cast<unsigned long long>(value)) {}
    Json(unsigned long long value)
    {
        if (value <= static_cast<unsigned long long>(INT64_MAX))
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = static_cast<double>(value);
    }
    Json(double value) : value_(value) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(std::string_view value) : value_(std::string(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Object value) : value_(std::move(value)) {}

    static Json array() { return Json(Array{}); }
    static Json object() { return Json(Object{}); }

    // Parses one JSON text (UTF-8); throws JsonError.
    static Json parse(std::string_view text);

    // Writes the value; throws JsonError for a value JSON cannot hold.
    std::string dump(const JsonWriteOptions& options = {}) const;

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNull() const { return type() == Type::null; }
    bool isBool() const { return type() == Type::boolean; }
    bool isInteger() const { return type() == Type::integer; }
    // Integer or floating point.
    bool isNumber() const { return type() == Type::integer || type() == Type::number; }
    bool isString() const { return type() == Type::string; }
    bool isArray() const { return type() == Type::array; }
    bool isObject() const { return type() == Type::object; }

    // Typed access; throws JsonError when the value has another type.
    bool asBool() const;
    std::int64_t asInt() const; // integers, and floating values that are whole and in range
    double asDouble() const;    // any number
    const std::string& asString() const;
    const Array& asArray() const;
    Array& asArray();
    const Object& asObject() const;
    Object& asObject();

    // Object members. find gives nullptr when the member is missing or this is
    // not an object; operator[] turns a null value into an object and adds
    // a missing member as null.
    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    Json& operator[](std::string_view key);
    // Sets a member, replacing an existing one in place.
    void set(std::string_view key, Json value) { (*this)[key] = std::move(value); }
    bool erase(std::string_view key);

    // Arrays: appends, turning a null value into an array.
    void push_back(Json value);
    // Members of an object or elements of an array; 0 for other types.
    std::size_t size() const;

    // Convenience lookups on an object member with the expected type.
    const std::string* stringMember(std::string_view key) const;

    friend bool operator==(const Json& a, const Json& b);

  private:
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> value_{nullptr};
};

// Escapes one string as a JSON string literal (with the quotation marks).
std::string jsonQuote(std::string_view text, bool escapeSlashes = true);

} // namespace tanu::platform
