/*
 * Converts a budget warning between JSON and its object, and derives an identifier and a severity
 * test from its fields.
 */
#include "kit/Cloud/TanuBudgetWarning.h"

#include "kit/Cloud/TanuWireDecoding.h"
#include "platform/unicode/Unicode.h"

namespace tanu::kit {

using platform::Json;

std::string TanuBudgetWarning::id() const
{
    // Built from the content alone, so warnings equal in all four fields share an id. Without an
    // app the middle part is empty, as in "a|b||c".
    return kind + "|" + severity + "|" + app.value_or("") + "|" + message;
}

bool TanuBudgetWarning::isCritical() const
{
    // Case is ignored: "Critical" and "CRITICAL" both match.
    return platform::unicode::lowercased(severity) == "critical";
}

TanuBudgetWarning TanuBudgetWarning::fromJson(const Json& json)
{
    const auto& o = wire::object(json, "the budget warning");
    TanuBudgetWarning w;
    w.kind = wire::requiredString(o, "kind");
    w.severity = wire::requiredString(o, "severity");
    w.app = wire::optionalString(o, "app");
    w.message = wire::requiredString(o, "message");
    return w;
}

Json TanuBudgetWarning::toJson() const
{
    Json o = Json::object();
    o.set("kind", kind);
    o.set("severity", severity);
    wire::putOptional(o, "app", app);
    o.set("message", message);
    return o;
}

} // namespace tanu::kit
