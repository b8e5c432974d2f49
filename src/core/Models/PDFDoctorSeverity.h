#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tanu::core {

// The outcome of one doctor check, worst last.
enum class PDFDoctorSeverity { pass, warning, fail };

std::string rawValue(PDFDoctorSeverity severity);
// Exactly "pass", "warning" or "fail".
std::optional<PDFDoctorSeverity> doctorSeverityFromRawValue(std::string_view raw);

} // namespace tanu::core
