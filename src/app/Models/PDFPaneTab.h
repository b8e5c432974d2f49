#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::studio {

// The inspector pane shown; the order of allCases is the order of its buttons.
enum class PDFPaneTab { edit, organize, compressOCR, securityRedact, diff, aiAssistant };

namespace PDFPaneTabs {
inline constexpr std::array<PDFPaneTab, 6> allCases{PDFPaneTab::edit,        PDFPaneTab::organize,
                                                         PDFPaneTab::compressOCR, PDFPaneTab::securityRedact,
                                                         PDFPaneTab::diff,        PDFPaneTab::aiAssistant};
std::string_view rawValue(PDFPaneTab tab);
std::optional<PDFPaneTab> fromRawValue(std::string_view raw);
// In the current interface language, on every call.
std::string title(PDFPaneTab tab);
std::string_view iconName(PDFPaneTab tab);
} // namespace PDFPaneTabs

} // namespace tanu::studio
