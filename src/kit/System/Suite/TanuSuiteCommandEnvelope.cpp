/*
 * Builds command envelopes and turns them into JSON text and back. A sender goes through make and
 * encoded, a receiver through decode, which parses the text and leaves the checks to fromJson.
 * Both directions use the same key names, so a key has to be changed in toJson and fromJson
 * together.
 */
#include "kit/System/Suite/TanuSuiteCommandEnvelope.h"

#include "platform/json/JsonDecoder.h"
#include "platform/time/InternetDateTime.h"

namespace tanu::kit {

using platform::Json;

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::make(TanuSuiteCommandKind kind, TanuSuiteApp source,
                                                        TanuSuiteApp target, std::optional<std::int32_t> targetPID,
                                                        std::optional<std::string> targetName,
                                                        std::optional<std::string> payload)
{
    TanuSuiteCommandEnvelope envelope;
    envelope.id = platform::Uuid::random();
    // JSON carries whole seconds, so the fraction is dropped here: 12:00:00.750 becomes 12:00:00,
    // and a decoded copy still compares equal to the original.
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
    // Tests presence, not value: a process id of 0 or an empty name is still written, and only an
    // absent one leaves its key out.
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

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::fromJson(const Json& json)
{
    using platform::JsonObjectDecoder;
    const JsonObjectDecoder o(json);
    TanuSuiteCommandEnvelope envelope;
    const std::string id = o.string("id");
    // The hyphenated form has 32 digits and 4 hyphens, 36 characters; text of another length is
    // refused before it is parsed, whatever other spellings fromString may take.
    auto uuid = id.size() == 36 ? platform::Uuid::fromString(id) : std::nullopt;
    if (!uuid)
        throw JsonObjectDecoder::invalidValue("id", "not a UUID");
    envelope.id = *uuid;
    auto time = platform::parseInternetDateTime(o.string("timestamp"));
    if (!time)
        throw JsonObjectDecoder::invalidValue("timestamp", "not a whole-second internet date-time");
    envelope.timestamp = *time;
    envelope.sourceApp = TanuSuiteApp::fromJson(o.required("sourceApp"));
    envelope.targetApp = TanuSuiteApp::fromJson(o.required("targetApp"));
    envelope.kind = TanuSuiteCommandKind::fromJson(o.required("kind"));
    envelope.targetPID = o.optionalInteger32("targetPID");
    envelope.targetName = o.optionalString("targetName");
    envelope.payload = o.optionalString("payload");
    return envelope;
}

TanuSuiteCommandEnvelope TanuSuiteCommandEnvelope::decode(std::string_view text)
{
    return fromJson(Json::parse(text));
}

} // namespace tanu::kit
