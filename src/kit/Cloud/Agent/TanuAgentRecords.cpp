/*
 * Turns agent tool definitions, step records and chat messages into JSON, and reads the last two
 * back. Decoding goes through small typed readers that either return the wanted value or throw
 * TanuAgentCodingError with the path to the trouble, so a record is built whole or not at all.
 * Times are stored as seconds counted from 2001 and rounded to the microsecond when read, which
 * lets a stored conversation compare equal to the one that was saved. A message decodes its steps
 * with the same step decoder that serves single records.
 */
#include "kit/Cloud/Agent/TanuAgentRecords.h"

#include "kit/Cloud/Agent/TanuAgentCodingError.h"

#include <cmath>

namespace tanu::kit {

using platform::Json;

namespace {

// The platform coder's date form: seconds since 2001-01-01 00:00:00 UTC.
constexpr double referenceDateOffset = 978307200.0;

// The system clock counts from 1970, so the offset is subtracted: 978307200.5 seconds since 1970
// become 0.5, and times before 2001 come out negative.
double secondsSinceReferenceDate(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count() - referenceDateOffset;
}

std::chrono::system_clock::time_point dateFromReferenceSeconds(double seconds)
{
    // To the microsecond: a double of seconds since 2001 carries no more.
    auto since = std::chrono::duration<double, std::micro>((seconds + referenceDateOffset) * 1e6);
    // Rounds to the nearest microsecond instead of truncating: the floating-point sum may land a
    // hair below the whole number that was stored, and truncation would then lose a microsecond
    // and break equality.
    return std::chrono::system_clock::time_point(std::chrono::round<std::chrono::microseconds>(since));
}

} // namespace

std::chrono::system_clock::time_point TanuAgentStepRecord::now()
{
    return std::chrono::round<std::chrono::microseconds>(std::chrono::system_clock::now());
}

namespace {

// The path names the object that lacks the key, and the key itself stands only in the description;
// a type mismatch instead appends the key to the path. The returned reference points into the
// object, which must outlive it.
const Json& member(const Json& object, const char* key, const std::string& path)
{
    const Json* value = object.find(key);
    if (!value)
        throw TanuAgentCodingError(TanuAgentCodingError::Case::keyNotFound, path,
                                   std::string("No value associated with key \"") + key + "\".");
    return *value;
}

// Joins path and key with a dot: "steps.Index 2" and "ok" give "steps.Index 2.ok", while an empty
// path gives plain "ok". As it cannot return, the readers may go straight on to the typed access
// after their check.
[[noreturn]] void mismatch(const std::string& path, const char* key, const char* expected)
{
    throw TanuAgentCodingError(TanuAgentCodingError::Case::typeMismatch, path.empty() ? key : path + "." + key,
                               std::string("Expected to decode ") + expected + " but found something else.");
}

const std::string& textMember(const Json& object, const char* key, const std::string& path)
{
    const Json& value = member(object, key, path);
    if (!value.isString())
        mismatch(path, key, "String");
    return value.asString();
}

bool flag(const Json& object, const char* key, const std::string& path)
{
    const Json& value = member(object, key, path);
    if (!value.isBool())
        mismatch(path, key, "Bool");
    return value.asBool();
}

double seconds(const Json& object, const char* key, const std::string& path)
{
    const Json& value = member(object, key, path);
    if (!value.isNumber())
        mismatch(path, key, "Double");
    return value.asDouble();
}

platform::Uuid uuid(const Json& object, const std::string& path)
{
    const std::string& value = textMember(object, "id", path);
    // Text of any other length is refused before the parser sees it, and both refusals end as
    // dataCorrupted. An id that is not a string has already left textMember as a typeMismatch.
    auto parsed = value.size() == 36 ? platform::Uuid::fromString(value) : std::nullopt;
    if (!parsed)
        throw TanuAgentCodingError(TanuAgentCodingError::Case::dataCorrupted, path.empty() ? "id" : path + ".id",
                                   "Attempted to decode UUID from invalid UUID string.");
    return *parsed;
}

// Runs before the member lookups, so a record that is a list or a number is reported as a mismatch
// at its own path and not as a missing key.
const Json& keyed(const Json& coded, const std::string& path)
{
    if (!coded.isObject())
        throw TanuAgentCodingError(TanuAgentCodingError::Case::typeMismatch, path,
                                   "Expected to decode Dictionary but found something else.");
    return coded;
}

// Reads the members in a fixed order and stops at the first that fails, so the error names one
// problem even where there are several. Members it does not know are ignored.
TanuAgentStepRecord decodeStep(const Json& coded, const std::string& path)
{
    const Json& object = keyed(coded, path);
    TanuAgentStepRecord step;
    step.id = uuid(object, path);
    step.toolName = textMember(object, "toolName", path);
    step.summary = textMember(object, "summary", path);
    step.ok = flag(object, "ok", path);
    step.timestamp = dateFromReferenceSeconds(seconds(object, "timestamp", path));
    return step;
}

} // namespace

Json TanuAgentToolDefinition::toOpenAIDictionary() const
{
    Json function = Json::object();
    function.set("name", name);
    function.set("description", description);
    function.set("parameters", sendableMapToJson(parametersJSON));
    Json tool = Json::object();
    tool.set("type", "function");
    tool.set("function", std::move(function));
    return tool;
}

Json TanuAgentStepRecord::encoded() const
{
    Json json = Json::object();
    json.set("id", id.uuidString());
    json.set("toolName", toolName);
    json.set("summary", summary);
    json.set("ok", ok);
    // The step's time is written as it stands, without rounding; a time finer than a microsecond
    // would read back changed, which is why steps should be stamped with now().
    json.set("timestamp", secondsSinceReferenceDate(timestamp));
    return json;
}

TanuAgentStepRecord TanuAgentStepRecord::decode(const Json& coded)
{
    return decodeStep(coded, "");
}

std::string_view TanuAgentChatMessage::rawValue(Role role)
{
    return role == Role::user ? "user" : "assistant";
}

std::optional<TanuAgentChatMessage::Role> TanuAgentChatMessage::roleFromRawValue(std::string_view text)
{
    // The match is exact, so "User" is refused. These words must stay in step with rawValue, or
    // stored messages stop decoding.
    if (text == "user")
        return Role::user;
    if (text == "assistant")
        return Role::assistant;
    return std::nullopt;
}

// Rounding here covers fresh and decoded messages alike, and equality after a round trip rests on
// it.
TanuAgentChatMessage::TanuAgentChatMessage(platform::Uuid id, Role role, std::string text,
                                           std::vector<TanuAgentStepRecord> steps, bool isError,
                                           std::chrono::system_clock::time_point timestamp)
    : text(std::move(text)), steps(std::move(steps)), isError(isError), id_(id), role_(role),
      timestamp_(std::chrono::round<std::chrono::microseconds>(timestamp))
{
}

Json TanuAgentChatMessage::encoded() const
{
    Json json = Json::object();
    json.set("id", id_.uuidString());
    json.set("role", rawValue(role_));
    json.set("text", text);
    Json list = Json::array();
    for (const auto& step : steps)
        list.push_back(step.encoded());
    json.set("steps", std::move(list));
    json.set("isError", isError);
    json.set("timestamp", secondsSinceReferenceDate(timestamp_));
    return json;
}

TanuAgentChatMessage TanuAgentChatMessage::decode(const Json& coded)
{
    const Json& object = keyed(coded, "");
    auto id = uuid(object, "");
    // Once this passes, the role is known to be present and a string, so the error text below can
    // look it up again without a null check.
    auto role = roleFromRawValue(textMember(object, "role", ""));
    if (!role)
        throw TanuAgentCodingError(TanuAgentCodingError::Case::dataCorrupted, "role",
                                   "Cannot initialize Role from invalid String value " +
                                       object.find("role")->asString());
    std::string body = textMember(object, "text", "");
    const Json& list = member(object, "steps", "");
    if (!list.isArray())
        mismatch("", "steps", "Array");
    std::vector<TanuAgentStepRecord> steps;
    // The index becomes part of the path, so a bad flag in the third step is reported at
    // "steps.Index 2.ok".
    for (std::size_t i = 0; i < list.size(); ++i)
        steps.push_back(decodeStep(list.asArray()[i], "steps.Index " + std::to_string(i)));
    bool isError = flag(object, "isError", "");
    auto timestamp = dateFromReferenceSeconds(seconds(object, "timestamp", ""));
    return TanuAgentChatMessage(id, *role, std::move(body), std::move(steps), isError, timestamp);
}

} // namespace tanu::kit
