/*
 * Converts a check severity to and from its stored text, which the doctor models use in their
 * JSON.
 */
#include "core/Models/PDFDoctorSeverity.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::core {

std::string rawValue(PDFDoctorSeverity severity)
{
    switch (severity) {
    case PDFDoctorSeverity::pass:
        return "pass";
    case PDFDoctorSeverity::warning:
        return "warning";
    case PDFDoctorSeverity::fail:
        return "fail";
    }
    // Reached only by a number outside the enum, which is then reported as the worst severity.
    return "fail";
}

std::optional<PDFDoctorSeverity> doctorSeverityFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValue(
        std::array{PDFDoctorSeverity::pass, PDFDoctorSeverity::warning, PDFDoctorSeverity::fail}, raw);
}

} // namespace tanu::core
