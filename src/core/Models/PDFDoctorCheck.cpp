/*
 * Converts one check result to and from JSON. The status travels as its raw text, and the two
 * optional texts appear only when set, so reading accepts objects without them.
 */
#include "core/Models/PDFDoctorCheck.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

platform::Json PDFDoctorCheck::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("title", title);
    json.set("status", rawValue(status));
    json.set("detail", detail);
    // Tests for presence, not for content: an empty but present text is still written and so stays
    // distinct from an absent one.
    if (remediation)
        json.set("remediation", *remediation);
    if (technicalDetails)
        json.set("technicalDetails", *technicalDetails);
    return json;
}

PDFDoctorCheck PDFDoctorCheck::fromJson(const platform::Json& json)
{
    const platform::JsonObjectDecoder o(json);
    PDFDoctorCheck check;
    check.id = o.string("id");
    check.title = o.string("title");
    const std::string status = o.string("status");
    auto severity = doctorSeverityFromRawValue(status);
    // An unrecognised status is rejected instead of being mapped to some severity.
    if (!severity)
        throw platform::JsonError("unknown status \"" + status + "\"");
    check.status = *severity;
    check.detail = o.string("detail");
    check.remediation = o.optionalString("remediation");
    check.technicalDetails = o.optionalString("technicalDetails");
    return check;
}

} // namespace tanu::core
