#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::studio {

// The inspector pane shown; the order of allCases is the order of its buttons.
enum class PDFInspectorTab { edit, organize, compressOCR, securityRedact, diff, aiAssistant };

namespace PDFInspectorTabs {
inline constexpr std::array<PDFInspectorTab, 6> allCases{PDFInspectorTab::edit,        PDFInspectorTab::organize,
                                                         PDFInspectorTab::compressOCR, PDFInspectorTab::securityRedact,
                                                         PDFInspectorTab::diff,        PDFInspectorTab::aiAssistant};
std::string_view rawValue(PDFInspectorTab tab);
std::optional<PDFInspectorTab> fromRawValue(std::string_view raw);
// In the current interface language, on every call.
std::string title(PDFInspectorTab tab);
std::string_view iconName(PDFInspectorTab tab);
} // namespace PDFInspectorTabs

} // namespace tanu::studio
