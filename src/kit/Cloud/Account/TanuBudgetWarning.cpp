/*
 * Reads and writes one warning record and derives an identity and a severity test from its text
 * fields.
 */
#include "kit/Cloud/Account/TanuBudgetWarning.h"

#include "kit/Cloud/Account/TanuWireDecoding.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit {

using platform::Json;

std::string TanuBudgetWarning::id() const
{
    // Kind "daily", severity "critical", no app and message "Low" give "daily|critical||Low".
    // Warnings alike in all four fields share one id.
    return kind + "|" + severity + "|" + app.value_or("") + "|" + message;
}

bool TanuBudgetWarning::isCritical() const
{
    return platform::unicode::lowercased(severity) == "critical";
}

TanuBudgetWarning TanuBudgetWarning::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuBudgetWarning TanuBudgetWarning::decode(const platform::JsonObjectDecoder& o)
{
    TanuBudgetWarning w;
    w.kind = o.string("kind");
    w.severity = o.string("severity");
    // An absent app stays distinct from an empty one here, though id() treats them alike.
    w.app = o.optionalString("app");
    w.message = o.string("message");
    return w;
}

Json TanuBudgetWarning::toJson() const
{
    Json o = Json::object();
    o.set("kind", kind);
    o.set("severity", severity);
    platform::setOptional(o, "app", app);
    o.set("message", message);
    return o;
}

} // namespace tanu::kit
