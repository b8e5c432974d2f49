/*
 * Converts a whole doctor report to and from JSON, leaving the entries of its list to
 * PDFDoctorCheck. The overall status and score are stored and read as they stand, not worked out
 * again from the checks.
 */
#include "core/Models/PDFDoctorReport.h"

#include "platform/json/JsonDecoder.h"

namespace tanu::core {

namespace {

// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double referenceDate = 978307200;

} // namespace

platform::Json PDFDoctorReport::toJson() const
{
    platform::Json list = platform::Json::array();
    for (const auto& check : checks)
        list.push_back(check.toJson());
    // The clock counts from 1970, so the offset between the two epochs is taken off: a Unix time
    // of 978307260 is written as 60. Earlier times come out negative.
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
    const platform::JsonObjectDecoder o(json);
    PDFDoctorReport report;
    const std::string status = o.string("overallStatus");
    auto severity = doctorSeverityFromRawValue(status);
    if (!severity)
        throw platform::JsonError("unknown status \"" + status + "\"");
    report.overallStatus = *severity;
    report.healthScore = static_cast<int>(o.integer("healthScore"));
    report.summary = o.string("summary");
    // Array order is kept, and an error in one check abandons the whole report.
    for (const auto& check : o.required("checks").asArray())
        report.checks.push_back(PDFDoctorCheck::fromJson(check));
    const double seconds = o.real("checkedAt") + referenceDate;
    // The explicit cast is needed because fractional seconds do not convert implicitly to the
    // clock's whole ticks.
    report.checkedAt = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
    return report;
}

} // namespace tanu::core
