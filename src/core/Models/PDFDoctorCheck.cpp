#include "core/Models/PDFDoctorCheck.h"

#include "core/Models/JsonCoding.h"

namespace tanu::core {

platform::Json PDFDoctorCheck::toJson() const
{
    platform::Json json = platform::Json::object();
    json.set("id", id);
    json.set("title", title);
    json.set("status", rawValue(status));
    json.set("detail", detail);
    if (remediation) json.set("remediation", *remediation);
    if (technicalDetails) json.set("technicalDetails", *technicalDetails);
    return json;
}

PDFDoctorCheck PDFDoctorCheck::fromJson(const platform::Json& json)
{
    auto required = [&](const char* key) -> const std::string& { return coding::requiredString(json, key); };
    auto optional = [&](const char* key) -> std::optional<std::string> {
        const platform::Json* value = coding::optional(json, key);
        if (!value) return std::nullopt;
        return value->asString();
    };
    PDFDoctorCheck check;
    check.id = required("id");
    check.title = required("title");
    auto status = doctorSeverityFromRawValue(required("status"));
    if (!status) throw platform::JsonError("unknown status \"" + required("status") + "\"");
    check.status = *status;
    check.detail = required("detail");
    check.remediation = optional("remediation");
    check.technicalDetails = optional("technicalDetails");
    return check;
}

} // namespace tanu::core
