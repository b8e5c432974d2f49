#include "core/Models/PDFExportFormat.h"

namespace tanu::core {

std::string_view rawValue(PDFExportFormat format) { return format == PDFExportFormat::png ? "png" : "jpeg"; }

std::optional<PDFExportFormat> pdfExportFormatFromRawValue(std::string_view raw)
{
    if (raw == "png") return PDFExportFormat::png;
    if (raw == "jpeg") return PDFExportFormat::jpeg;
    return std::nullopt;
}

std::string_view displayName(PDFExportFormat format)
{
    return format == PDFExportFormat::png ? "PNG (Lossless)" : "JPEG (Compact)";
}

std::string_view fileExtension(PDFExportFormat format) { return format == PDFExportFormat::png ? "png" : "jpg"; }

std::string_view utType(PDFExportFormat format) { return format == PDFExportFormat::png ? "image/png" : "image/jpeg"; }

} // namespace tanu::core
