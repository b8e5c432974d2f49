#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::studio {

// The canvas's reading theme. Not stored per tab and never persisted.
enum class PDFReadingTheme { standard, sepia, darkInvert };

namespace PDFReadingThemes {
inline constexpr std::array<PDFReadingTheme, 3> allCases{PDFReadingTheme::standard, PDFReadingTheme::sepia,
                                                         PDFReadingTheme::darkInvert};
std::string_view rawValue(PDFReadingTheme theme);
// Exact, case-sensitive case name.
std::optional<PDFReadingTheme> fromRawValue(std::string_view raw);
// In the current interface language, on every call.
std::string displayName(PDFReadingTheme theme);
std::string_view iconName(PDFReadingTheme theme);
} // namespace PDFReadingThemes

} // namespace tanu::studio
