#pragma once

#include "core/Models/PDFDoctorCheck.h"

#include <chrono>
#include <vector>

namespace tanu::platform {
class Json;
}

namespace tanu::core {

// The result of one doctor run.
struct PDFDoctorReport {
    PDFDoctorSeverity overallStatus = PDFDoctorSeverity::pass; // worst status among the checks
    int healthScore = 100;                                     // 0...100
    std::string summary;
    std::vector<PDFDoctorCheck> checks; // in the order they ran
    std::chrono::system_clock::time_point checkedAt;

    // Keys overallStatus, healthScore, summary, checks, checkedAt; the time as
    // seconds since 2001-01-01 00:00 UTC (the platform coder's default).
    platform::Json toJson() const;
    // Every key is required; throws platform::JsonError.
    static PDFDoctorReport fromJson(const platform::Json& json);

    int passedCount() const { return count(PDFDoctorSeverity::pass); }
    int warningCount() const { return count(PDFDoctorSeverity::warning); }
    int failedCount() const { return count(PDFDoctorSeverity::fail); }

    friend bool operator==(const PDFDoctorReport&, const PDFDoctorReport&) = default;

  private:
    int count(PDFDoctorSeverity severity) const
    {
        int n = 0;
        for (const auto& check : checks)
            n += check.status == severity ? 1 : 0;
        return n;
    }
};

} // namespace tanu::core
