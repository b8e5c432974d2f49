/*
 * Maps the two image export formats to their coded name, label, file extension and content type.
 */
#include "core/Models/PDFExportFormat.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::core {

std::string_view rawValue(PDFExportFormat format)
{
    // Whatever is not png counts as jpeg, here and below, so a third format needs a change in each
    // function.
    return format == PDFExportFormat::png ? "png" : "jpeg";
}

std::optional<PDFExportFormat> pdfExportFormatFromRawValue(std::string_view raw)
{
    return kit::caseWithRawValue(std::array{PDFExportFormat::png, PDFExportFormat::jpeg}, raw);
}

std::string_view displayName(PDFExportFormat format)
{
    return format == PDFExportFormat::png ? "PNG (Lossless)" : "JPEG (Compact)";
}

std::string_view fileExtension(PDFExportFormat format)
{
    // The extension is "jpg" although the coded name is "jpeg".
    return format == PDFExportFormat::png ? "png" : "jpg";
}

std::string_view utType(PDFExportFormat format)
{
    return format == PDFExportFormat::png ? "image/png" : "image/jpeg";
}

} // namespace tanu::core
