#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tanu::kit {

// The agent engine's JSON value: the parameter schemas of tools and the
// arguments of tool calls. Numbers are doubles; Booleans are a case of their
// own, so a JSON 0 or 1 stays a number. Texts compare by canonical
// equivalence (object keys are held in NFC). Immutable once built.
class AnySendableValue {
  public:
    enum class Case { string, number, boolean, array, object, null };
    using Array = std::vector<AnySendableValue>;
    using Object = std::map<std::string, AnySendableValue>; // keys in NFC

    AnySendableValue() = default; // null
    static AnySendableValue string(std::string text);
    static AnySendableValue number(double value);
    static AnySendableValue boolean(bool value);
    static AnySendableValue array(Array elements);
    static AnySendableValue object(const std::vector<std::pair<std::string, AnySendableValue>>& members);
    static AnySendableValue null() { return {}; }

    Case valueCase() const { return static_cast<Case>(value_.index()); }
    bool isNull() const { return valueCase() == Case::null; }
    const std::string* stringPayload() const { return std::get_if<std::string>(&value_); }
    const double* numberPayload() const { return std::get_if<double>(&value_); }
    const bool* boolPayload() const { return std::get_if<bool>(&value_); }
    const Array* arrayPayload() const { return std::get_if<Array>(&value_); }
    const Object* objectPayload() const { return std::get_if<Object>(&value_); }

    // As a dynamic JSON value: numbers as doubles, null as JSON null.
    platform::Json toFoundation() const;
    // From a dynamic JSON value; never fails. Integers become the nearest double.
    static AnySendableValue fromFoundation(const platform::Json& json);

    // Texts as they are; Booleans as "true"/"false"; whole numbers in the
    // signed 64-bit range as integers, other numbers in their shortest
    // round-trip form. None for arrays, objects and null.
    std::optional<std::string> stringValue() const;
    // Booleans; texts "true", "1", "yes" in any case (any other text is false).
    std::optional<bool> boolValue() const;
    // Finite numbers in range, truncated toward zero; base-10 texts with an
    // optional sign.
    std::optional<std::int64_t> intValue() const;

    // {"<case>": {"_0": payload}}, {"null": {}} for null. Writing throws
    // platform::JsonError for a non-finite number; reading throws
    // TanuAgentCodingError.
    platform::Json encoded() const;
    static AnySendableValue decode(const platform::Json& coded);

    friend bool operator==(const AnySendableValue& a, const AnySendableValue& b);

  private:
    std::variant<std::string, double, bool, Array, Object, std::monostate> value_{std::monostate{}};
};

// Members of a tool's parameters or a call's arguments.
using AnySendableMap = AnySendableValue::Object;
AnySendableMap sendableMapFromJson(const platform::Json& object);
platform::Json sendableMapToJson(const AnySendableMap& map);

} // namespace tanu::kit
