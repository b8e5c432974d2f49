#pragma once

#include "core/Models/PDFDoctorSeverity.h"

#include <optional>
#include <string>

namespace tanu::platform {
class Json;
}

namespace tanu::core {

// The result of one doctor check. Its texts are fixed English texts.
struct PDFDoctorCheck {
    std::string id;
    std::string title;
    PDFDoctorSeverity status = PDFDoctorSeverity::pass;
    std::string detail;
    std::optional<std::string> remediation;      // what to do, when the check did not pass
    std::optional<std::string> technicalDetails; // key=value facts, when it passed

    // Keys id, title, status, detail, remediation, technicalDetails; absent
    // optionals are left out.
    platform::Json toJson() const;
    // Throws platform::JsonError for a missing required key or an unknown status.
    static PDFDoctorCheck fromJson(const platform::Json& json);

    friend bool operator==(const PDFDoctorCheck&, const PDFDoctorCheck&) = default;
};

} // namespace tanu::core
