/*
 * Creates command envelopes and turns them into JSON text and back. A new envelope gets a random
 * id and the current time; encoding dumps its JSON form, and decoding parses the text and hands
 * the result to fromJson. Reading checks the members in turn and throws at the first that does not
 * fit, so the caller gets a complete envelope or an exception. Optional members are left out when
 * empty and may be missing or null when read.
 */
#include "kit/System/TanuSuiteCommandEnvelope.h"

#include "platform/time/InternetDateTime.h"

#include <cmath>
#include <limits>

namespace tanu::kit {

using platform::Json;
using platform::JsonError;

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::make(TanuSuiteCommandKind kind, TanuSuiteApp source,
                                                        TanuSuiteApp target, std::optional<std::int32_t> targetPID,
                                                        std::optional<std::string> targetName,
                                                        std::optional<std::string> payload)
{
    TanuSuiteCommandEnvelope envelope;
    envelope.id = platform::Uuid::random();
    // Cut to whole seconds to match the text form, so the time survives a round trip: 10:15:30.750
    // is kept as 10:15:30.
    envelope.timestamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    envelope.sourceApp = source;
    envelope.targetApp = target;
    envelope.kind = kind;
    envelope.targetPID = targetPID;
    envelope.targetName = std::move(targetName);
    envelope.payload = std::move(payload);
    return envelope;
}

Json TanuSuiteCommandEnvelope::toJson() const
{
    Json json = Json::object();
    json.set("id", id.uuidString());
    json.set("timestamp", platform::internetDateTime(timestamp));
    json.set("sourceApp", sourceApp.toJson());
    json.set("targetApp", targetApp.toJson());
    json.set("kind", kind.toJson());
    if (targetPID)
        json.set("targetPID", *targetPID);
    if (targetName)
        json.set("targetName", *targetName);
    if (payload)
        json.set("payload", *payload);
    return json;
}

std::string TanuSuiteCommandEnvelope::encoded() const
{
    return toJson().dump();
}

namespace {

const Json& required(const Json& json, const char* key)
{
    const Json* value = json.find(key);
    // Null counts as missing. The returned reference points into json and is valid only as long as
    // json is.
    if (!value || value->isNull())
        throw JsonError(std::string("envelope without \"") + key + "\"");
    return *value;
}

std::optional<std::string> optionalString(const Json& json, const char* key)
{
    const Json* value = json.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    // A wrong type is an error, not an absence, so a number under "payload" is not silently
    // dropped. An empty string still counts as a present value.
    if (!value->isString())
        throw JsonError(std::string("envelope \"") + key + "\" is not a string");
    return value->asString();
}

} // namespace

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonError("envelope is not an object");
    TanuSuiteCommandEnvelope envelope;
    const Json& id = required(json, "id");
    // The length check admits only the size of the hyphenated form, 32 digits and 4 hyphens,
    // before the parser sees the text. An id that is not a string ends in the same error as a
    // malformed one.
    auto uuid = id.isString() && id.asString().size() == 36 ? platform::Uuid::fromString(id.asString()) : std::nullopt;
    if (!uuid)
        throw JsonError("envelope \"id\" is not a UUID");
    envelope.id = *uuid;
    const Json& timestamp = required(json, "timestamp");
    auto time = timestamp.isString() ? platform::parseInternetDateTime(timestamp.asString()) : std::nullopt;
    if (!time)
        throw JsonError("envelope \"timestamp\" is not a whole-second internet date-time");
    envelope.timestamp = *time;
    envelope.sourceApp = TanuSuiteApp::fromJson(required(json, "sourceApp"));
    envelope.targetApp = TanuSuiteApp::fromJson(required(json, "targetApp"));
    envelope.kind = TanuSuiteCommandKind::fromJson(required(json, "kind"));
    if (const Json* pid = json.find("targetPID"); pid && !pid->isNull()) {
        if (!pid->isNumber())
            throw JsonError("envelope \"targetPID\" is not a number");
        double value = pid->asDouble();
        // A number written with a decimal point passes if its fraction is zero: 512.0 gives 512,
        // while 512.5 is refused. An integer is compared in 64 bits, so 2147483648 is refused
        // instead of wrapping to a negative id.
        bool whole = pid->isInteger() || std::floor(value) == value;
        std::int64_t integer = pid->isInteger() ? pid->asInt() : static_cast<std::int64_t>(value);
        if (!whole || (!pid->isInteger() && std::fabs(value) > 4e9) ||
            integer < std::numeric_limits<std::int32_t>::min() || integer > std::numeric_limits<std::int32_t>::max())
            throw JsonError("envelope \"targetPID\" is not a 32-bit integer");
        envelope.targetPID = static_cast<std::int32_t>(integer);
    }
    envelope.targetName = optionalString(json, "targetName");
    envelope.payload = optionalString(json, "payload");
    return envelope;
}

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::decode(std::string_view text)
{
    return fromJson(Json::parse(text));
}

} // namespace tanu::kit
