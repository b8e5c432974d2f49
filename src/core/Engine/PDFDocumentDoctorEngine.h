#pragma once

#include "core/Models/PDFDoctorReport.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace tanu::core {

// The engine's self-diagnosis: a self-test of the PDF pipeline, a test of the
// image encoders and, when a file is named, a check of that file, condensed
// into a report with a health score. Nothing here throws: every failure
// becomes a check's status and texts. The self-test works in memory only.
class PDFDocumentDoctorEngine {
  public:
    static PDFDoctorReport run(const std::optional<std::filesystem::path>& targetPDFURL);

    // "pdfkit-pipeline": a synthetic two-page document pushed through the
    // document layer, the page-range grammar, Bates stamping and the scrubber.
    static PDFDoctorCheck checkPDFPipelineSelfTest();
    // "target-pdf": whether the file exists, opens, is locked or empty, and what it holds.
    static PDFDoctorCheck checkTargetPDF(const std::filesystem::path& url);

    struct Summary {
        PDFDoctorSeverity overallStatus = PDFDoctorSeverity::pass;
        int healthScore = 100;
        std::string summary;
    };
    // Score 100 − 30 per failure − 10 per warning, at least 0.
    static Summary summarize(const std::vector<PDFDoctorCheck>& checks);

  private:
    // "imageio-codecs": the PNG and JPEG encoders the raster tools need.
    static PDFDoctorCheck checkImageIOCodecs();
};

} // namespace tanu::core
