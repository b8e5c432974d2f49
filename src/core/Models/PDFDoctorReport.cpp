#include "core/Models/PDFDoctorReport.h"

#include "core/Models/JsonCoding.h"

namespace tanu::core {

namespace {

// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double referenceDate = 978307200;

} // namespace

platform::Json PDFDoctorReport::toJson() const
{
    platform::Json list = platform::Json::array();
    for (const auto& check : checks) list.push_back(check.toJson());
    const double seconds = std::chrono::duration<double>(checkedAt.time_since_epoch()).count() - referenceDate;
    platform::Json json = platform::Json::object();
    json.set("overallStatus", rawValue(overallStatus));
    json.set("healthScore", healthScore);
    json.set("summary", summary);
    json.set("checks", std::move(list));
    json.set("checkedAt", seconds);
    return json;
}

PDFDoctorReport PDFDoctorReport::fromJson(const platform::Json& json)
{
    PDFDoctorReport report;
    const std::string& status = coding::requiredString(json, "overallStatus");
    auto severity = doctorSeverityFromRawValue(status);
    if (!severity) throw platform::JsonError("unknown status \"" + status + "\"");
    report.overallStatus = *severity;
    report.healthScore = static_cast<int>(coding::required(json, "healthScore").asInt());
    report.summary = coding::requiredString(json, "summary");
    for (const auto& check : coding::required(json, "checks").asArray())
        report.checks.push_back(PDFDoctorCheck::fromJson(check));
    const double seconds = coding::requiredDouble(json, "checkedAt") + referenceDate;
    report.checkedAt = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    return report;
}

} // namespace tanu::core
