#include "core/Models/PDFDoctorSeverity.h"

namespace tanu::core {

std::string rawValue(PDFDoctorSeverity severity)
{
    switch (severity) {
    case PDFDoctorSeverity::pass: return "pass";
    case PDFDoctorSeverity::warning: return "warning";
    case PDFDoctorSeverity::fail: return "fail";
    }
    return "fail";
}

std::optional<PDFDoctorSeverity> doctorSeverityFromRawValue(std::string_view raw)
{
    if (raw == "pass") return PDFDoctorSeverity::pass;
    if (raw == "warning") return PDFDoctorSeverity::warning;
    if (raw == "fail") return PDFDoctorSeverity::fail;
    return std::nullopt;
}

} // namespace tanu::core
