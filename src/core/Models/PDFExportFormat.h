#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tanu::core {

// The encoding of exported page images. Display names are not translated.
enum class PDFExportFormat { png, jpeg };

std::string_view rawValue(PDFExportFormat format);
std::optional<PDFExportFormat> pdfExportFormatFromRawValue(std::string_view raw);
std::string_view displayName(PDFExportFormat format);
std::string_view fileExtension(PDFExportFormat format);
// The content (MIME) type standing in for the platform's type identifier.
std::string_view utType(PDFExportFormat format);
inline constexpr std::array<PDFExportFormat, 2> allPDFExportFormats{PDFExportFormat::png, PDFExportFormat::jpeg};

} // namespace tanu::core
