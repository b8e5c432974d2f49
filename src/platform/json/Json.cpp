/*
 * Converts between JSON text and Json values, and gives typed access to those values. Reading goes
 * through nlohmann's ordered_json, whose tree is then copied node by node into Json, so member
 * order survives. Writing walks the value recursively and appends to one string. Wrong types,
 * unwritable values and bad text end in JsonError, while lookups by key report absence with
 * nullptr or false.
 */
#include "platform/json/Json.h"

#include "platform/io/Hex.h"
#include "platform/unicode/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace tanu::platform {

namespace {

// The outermost value has depth 0, so a value inside 512 nested arrays is accepted and one inside
// 513 is refused. The parser callback and fromNlohmann count alike.
constexpr int kMaxDepth = 512;

Json fromNlohmann(const nlohmann::ordered_json& j, int depth)
{
    if (depth > kMaxDepth)
        throw JsonError("JSON nesting is too deep");
    switch (j.type()) {
    case nlohmann::ordered_json::value_t::null:
        return Json();
    case nlohmann::ordered_json::value_t::boolean:
        return Json(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
        return Json(static_cast<long long>(j.get<std::int64_t>()));
    // nlohmann stores integers without a minus sign as unsigned, so a plain 5 arrives here and
    // still has to become Type::integer. 9223372036854775808 (2^63) no longer fits the signed type
    // and becomes a double, which may round it.
    case nlohmann::ordered_json::value_t::number_unsigned: {
        auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Json(static_cast<long long>(u));
        return Json(static_cast<double>(u));
    }
    case nlohmann::ordered_json::value_t::number_float:
        return Json(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
        return Json(j.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        Json::Array a;
        a.reserve(j.size());
        for (const auto& e : j)
            a.push_back(fromNlohmann(e, depth + 1));
        return Json(std::move(a));
    }
    case nlohmann::ordered_json::value_t::object: {
        Json::Object o;
        o.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it)
            o.emplace_back(it.key(), fromNlohmann(it.value(), depth + 1));
        return Json(std::move(o));
    }
    default:
        throw JsonError("unsupported JSON value");
    }
}

void appendQuoted(std::string& out, std::string_view text, const JsonWriteOptions& opt)
{
    // Text is checked as a whole before the opening quote is written, so a refused string adds
    // nothing to out. The repeated call relies on sanitizeUtf8 returning valid UTF-8; otherwise
    // the recursion would not end.
    if (!unicode::isValidUtf8(text)) {
        if (!opt.replaceInvalidUtf8)
            throw JsonError("string is not valid UTF-8");
        appendQuoted(out, unicode::sanitizeUtf8(text), opt);
        return;
    }
    const bool escapeSlashes = opt.escapeSlashes;
    out.push_back('"');
    for (char ch : text) {
        // Where char is signed, the bytes of non-ASCII characters are negative and would pass the
        // test for control characters below. As unsigned values they are 0x80 or more and are
        // copied unchanged.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            if (escapeSlashes)
                out += "\\/";
            else
                out.push_back('/');
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                appendHexByte(out, c, HexLetters::lower);
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

void appendDouble(std::string& out, double v)
{
    if (!std::isfinite(v))
        throw JsonError("number is not finite");
    char buf[64];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // double. A whole value loses its fraction: 1.0 is written as 1, which parses as
    // Type::integer, and operator== still treats the two as equal.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// Appends v to out and calls itself for elements and members. level serves the indentation alone:
// children go on lines at level + 1, and the closing bracket returns to level.
void write(std::string& out, const Json& v, const JsonWriteOptions& opt, int level)
{
    auto newline = [&](int lvl) {
        out.push_back('\n');
        out.append(static_cast<std::size_t>(lvl) * 2, ' ');
    };
    switch (v.type()) {
    case Json::Type::null:
        out += "null";
        break;
    case Json::Type::boolean:
        out += v.asBool() ? "true" : "false";
        break;
    case Json::Type::integer: {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, v.asInt());
        out.append(buf, res.ptr);
        break;
    }
    case Json::Type::number:
        appendDouble(out, v.asDouble());
        break;
    case Json::Type::string:
        appendQuoted(out, v.asString(), opt);
        break;
    case Json::Type::array: {
        const auto& a = v.asArray();
        out.push_back('[');
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i)
                out.push_back(',');
            if (opt.pretty)
                newline(level + 1);
            write(out, a[i], opt, level + 1);
        }
        // An empty array stays [] even in pretty form; the line break belongs before the closing
        // bracket only when elements were written.
        if (opt.pretty && !a.empty())
            newline(level);
        out.push_back(']');
        break;
    }
    case Json::Type::object: {
        const auto& o = v.asObject();
        // Sorting pointers leaves the members of the const value in their own order and copies no
        // subtrees. Names compare byte by byte, so "Z" comes before "a", and the stable sort keeps
        // members of equal name in insertion order.
        std::vector<const Json::Member*> members;
        members.reserve(o.size());
        for (const auto& m : o)
            members.push_back(&m);
        if (opt.sortKeys)
            std::stable_sort(members.begin(), members.end(),
                             [](const Json::Member* a, const Json::Member* b) { return a->first < b->first; });
        out.push_back('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i)
                out.push_back(',');
            if (opt.pretty)
                newline(level + 1);
            appendQuoted(out, members[i]->first, opt);
            out += opt.pretty ? " : " : ":";
            write(out, members[i]->second, opt, level + 1);
        }
        if (opt.pretty && !members.empty())
            newline(level);
        out.push_back('}');
        break;
    }
    }
}

// Being noreturn, this lets the accessors below end in a call to it without a return value.
[[noreturn]] void typeError(const char* wanted)
{
    throw JsonError(std::string("JSON value is not ") + wanted);
}

} // namespace

Json Json::parse(std::string_view text)
{
    nlohmann::ordered_json j;
    try {
        // The nesting limit holds while parsing: a text of a million "[" is
        // refused at the first one past the limit, not after building it all.
        nlohmann::ordered_json::parser_callback_t limitDepth = [](int depth, nlohmann::ordered_json::parse_event_t,
                                                                  nlohmann::ordered_json&) {
            if (depth > kMaxDepth)
                throw JsonError("JSON nesting is too deep");
            return true;
        };
        j = nlohmann::ordered_json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::exception& e) {
        // The JsonError thrown by limitDepth is not an nlohmann exception, so it passes this
        // handler unchanged.
        throw JsonError(e.what());
    }
    return fromNlohmann(j, 0);
}

std::string Json::dump(const JsonWriteOptions& options) const
{
    std::string out;
    write(out, *this, options, 0);
    return out;
}

bool Json::asBool() const
{
    if (auto p = std::get_if<bool>(&value_))
        return *p;
    typeError("a Boolean");
}

std::int64_t Json::asInt() const
{
    if (auto p = std::get_if<std::int64_t>(&value_))
        return *p;
    if (auto d = std::get_if<double>(&value_)) {
        // The lower bound is -2^63, which fits. The upper bound is 2^63, the first value that does
        // not fit, hence the strict comparison; casting it would be undefined. So 3.0 gives 3,
        // while 3.5 and 9.3e18 end in typeError.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9.2233720368547758e18 && *d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(*d);
    }
    typeError("an integer");
}

double Json::asDouble() const
{
    if (auto p = std::get_if<double>(&value_))
        return *p;
    // Integers beyond 2^53 in magnitude may be rounded here, as a double has 53 significant bits.
    if (auto p = std::get_if<std::int64_t>(&value_))
        return static_cast<double>(*p);
    typeError("a number");
}

const std::string& Json::asString() const
{
    if (auto p = std::get_if<std::string>(&value_))
        return *p;
    typeError("a string");
}

const Json::Array& Json::asArray() const
{
    if (auto p = std::get_if<Array>(&value_))
        return *p;
    typeError("an array");
}

Json::Array& Json::asArray()
{
    if (auto p = std::get_if<Array>(&value_))
        return *p;
    typeError("an array");
}

const Json::Object& Json::asObject() const
{
    if (auto p = std::get_if<Object>(&value_))
        return *p;
    typeError("an object");
}

Json::Object& Json::asObject()
{
    if (auto p = std::get_if<Object>(&value_))
        return *p;
    typeError("an object");
}

const Json* Json::find(std::string_view key) const
{
    auto p = std::get_if<Object>(&value_);
    if (!p)
        return nullptr;
    // Members are a plain vector, so a lookup takes time in proportion to their number, and the
    // first one with the name wins.
    for (const auto& m : *p)
        if (m.first == key)
            return &m.second;
    return nullptr;
}

Json* Json::find(std::string_view key)
{
    return const_cast<Json*>(std::as_const(*this).find(key));
}

// The returned reference points into the member vector: adding or erasing members of this object
// may invalidate it. A value that is neither null nor an object throws through asObject.
Json& Json::operator[](std::string_view key)
{
    if (isNull())
        value_ = Object{};
    auto& o = asObject();
    for (auto& m : o)
        if (m.first == key)
            return m.second;
    o.emplace_back(std::string(key), Json());
    return o.back().second;
}

bool Json::erase(std::string_view key)
{
    auto p = std::get_if<Object>(&value_);
    if (!p)
        return false;
    auto it = std::find_if(p->begin(), p->end(), [&](const Member& m) { return m.first == key; });
    if (it == p->end())
        return false;
    p->erase(it);
    return true;
}

void Json::push_back(Json value)
{
    // value is a separate object by now, so passing an element of this same array is fine even
    // when the vector has to grow.
    if (isNull())
        value_ = Array{};
    asArray().push_back(std::move(value));
}

std::size_t Json::size() const
{
    if (auto p = std::get_if<Array>(&value_))
        return p->size();
    if (auto p = std::get_if<Object>(&value_))
        return p->size();
    return 0;
}

const std::string* Json::stringMember(std::string_view key) const
{
    auto v = find(key);
    // The pointer refers to the string held in this value, so it lasts only while that member is
    // left in place. A member of another type gives nullptr, just like a missing one.
    return v && v->isString() ? &v->asString() : nullptr;
}

bool operator==(const Json& a, const Json& b)
{
    // An integer and a double compare as doubles, so 1 equals 1.0. Two integers skip this and are
    // compared exactly at the end, without rounding.
    if (a.isNumber() && b.isNumber() && a.type() != b.type())
        return a.asDouble() == b.asDouble();
    if (a.isObject() && b.isObject()) {
        // Member order carries no meaning for equality.
        const auto& x = a.asObject();
        // Given unique names within each object, equal counts and a match in b for each member of
        // a mean that b has nothing extra, so one direction of search is enough.
        if (x.size() != b.asObject().size())
            return false;
        for (const auto& m : x) {
            auto other = b.find(m.first);
            if (!other || !(*other == m.second))
                return false;
        }
        return true;
    }
    // Values of different types are unequal here. Arrays compare element by element through this
    // same operator, so [1] equals [1.0], but the order of elements matters.
    return a.value_ == b.value_;
}

// The other options keep their defaults, so text that is not valid UTF-8 throws JsonError instead
// of being repaired.
std::string jsonQuote(std::string_view text, bool escapeSlashes)
{
    std::string out;
    JsonWriteOptions options;
    options.escapeSlashes = escapeSlashes;
    appendQuoted(out, text, options);
    return out;
}

} // namespace tanu::platform
