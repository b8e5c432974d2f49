/*
 * Runs a fixed series of checks and condenses their results into a scored report. run() starts
 * with the pipeline self-test and the encoder test, adds the target file's check when a path is
 * given, and passes the list to summarize(). The pipeline test builds a small PDF in memory and
 * sends it through the same engines that real documents use. The checks share no state; each
 * returns a complete result with its id, title, severity and texts.
 */
#include "core/Engine/PDFDocumentDoctorEngine.h"

#include "core/Engine/PDFBatesCropAndOutlineEngine.h"
#include "core/Engine/PDFMetadataScrubber.h"
#include "core/Engine/PDFPageRangeParser.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "core/Models/VORUdovarError.h"
#include "platform/paths/Paths.h"
#include "platform/pdf/PdfContext.h"
#include "platform/pdf/PdfDocument.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace tanu::core {

namespace {

// Each check uses one id and title on all its return paths, so a result can be recognised whether
// it passed or failed.
constexpr const char* pipelineID = "pdfkit-pipeline";
constexpr const char* pipelineTitle = "qpdf/Poppler, Bates & Scrubber Engine";
constexpr const char* codecsID = "imageio-codecs";
constexpr const char* codecsTitle = "libpng/TurboJPEG Raster & Redaction Codecs";
constexpr const char* targetID = "target-pdf";
constexpr const char* targetTitle = "Target PDF Document";

// A failing check has a remediation text and leaves the last field empty; the passing checks put
// their raw figures there.
PDFDoctorCheck failed(const char* id, const char* title, std::string detail, std::string remediation)
{
    return {id, title, PDFDoctorSeverity::fail, std::move(detail), std::move(remediation), std::nullopt};
}

// The self-test's own failure, as the platform would describe it.
class DoctorError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string describe(const std::exception& error)
{
    // The cast is made on a pointer, so another kind of exception gives null and falls through to
    // what() instead of throwing.
    if (auto engine = dynamic_cast<const VORUdovarError*>(&error))
        return engine->localizedDescription();
    return error.what();
}

} // namespace

PDFDoctorReport PDFDocumentDoctorEngine::run(const std::optional<std::filesystem::path>& targetPDFURL)
{
    std::vector<PDFDoctorCheck> checks;
    checks.push_back(checkPDFPipelineSelfTest());
    checks.push_back(checkImageIOCodecs());
    if (targetPDFURL)
        checks.push_back(checkTargetPDF(*targetPDFURL));
    // Must come before the return statement, which moves `checks` into the report.
    Summary summary = summarize(checks);
    return {summary.overallStatus, summary.healthScore, std::move(summary.summary), std::move(checks),
            std::chrono::system_clock::now()};
}

PDFDoctorCheck PDFDocumentDoctorEngine::checkPDFPipelineSelfTest()
{
    // Kept outside the try block because the document is opened from these bytes after it.
    std::vector<uint8_t> synthetic;
    try {
        platform::PdfContext context;
        // Two pages are the least that lets the range "1-2" below prove more than a single page
        // would.
        for (int i = 0; i < 2; ++i) {
            context.beginPage({0, 0, 612, 792});
            context.endPage();
        }
        synthetic = context.close();
    } catch (const std::exception&) {
        return failed(pipelineID, pipelineTitle, "Cairo could not initialize an in-memory PDF context.",
                      "Verify cairo / qpdf / Poppler runtime availability.");
    }

    std::unique_ptr<platform::PdfDocument> document = platform::PdfDocument::open(std::move(synthetic));
    // The null test has to stand first, since pageCount() is called on the same pointer.
    if (!document || document->pageCount() != 2)
        return failed(pipelineID, pipelineTitle, "qpdf/Poppler failed to reload synthetic 2-page PDF.",
                      "Run `make test` in the TanuPDF sources to diagnose qpdf/Poppler regressions.");

    try {
        // The parser takes page numbers counted from 1 and returns indexes counted from 0, so
        // "1-2" must come back as {0, 1}.
        std::vector<std::int64_t> indices = PDFPageRangeParser::parse("1-2", document->pageCount());
        PDFBatesConfig config("DOC-", "", 1, 6, PDFBatesPosition::bottomRight, 10, 24);
        // Stamping returns new bytes and leaves `document` alone, so the scrubber on the next line
        // works on the unstamped pages.
        std::vector<uint8_t> stamped = PDFBatesCropAndOutlineEngine::applyBatesNumbering(*document, config);
        std::vector<uint8_t> scrubbed = PDFMetadataScrubber::scrub(*document);
        // A wrong range and an empty output share one message. The throw is caught just below and
        // becomes a failed check, like an exception from the engines themselves.
        if (indices != std::vector<std::int64_t>{0, 1} || stamped.empty() || scrubbed.empty())
            throw DoctorError("Unexpected empty output");
        return {pipelineID,
                pipelineTitle,
                PDFDoctorSeverity::pass,
                fmt::format("qpdf/Poppler (2-page round-trip), Page Range Parser, Bates Stamping ({} B), and "
                            "Metadata Scrubber verified.",
                            stamped.size()),
                std::nullopt,
                fmt::format("batesBytes={} scrubbedBytes={}", stamped.size(), scrubbed.size())};
    } catch (const std::exception& error) {
        return failed(pipelineID, pipelineTitle, "PDF processing self-test failed: " + describe(error),
                      "Run `make test` in the TanuPDF sources to inspect PDF engines.");
    }
}

PDFDoctorCheck PDFDocumentDoctorEngine::checkImageIOCodecs()
{
    // Each output format counts when a small raster really encodes to it.
    auto encodes = [](PDFExportFormat format) {
        try {
            // A tiny raster is enough, because only the start of the encoded output is examined.
            platform::Bitmap bitmap(4, 4);
            auto bytes = PDFRenderingUtilities::encodeImage(bitmap.surface(), format, 0.8);
            static const std::vector<uint8_t> png{0x89, 'P', 'N', 'G'}, jpeg{0xFF, 0xD8, 0xFF};
            // Formats other than PNG are held to the JPEG signature.
            const auto& signature = format == PDFExportFormat::png ? png : jpeg;
            // The size test keeps std::equal from reading past the end of a short output, and also
            // demands at least one byte beyond the signature.
            return bytes.size() > signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
        } catch (const std::exception&) {
            // An encoder that throws counts as one that does not work, so the loop goes on to the
            // next format.
            return false;
        }
    };
    size_t formats = 0;
    bool png = false, jpeg = false;
    for (PDFExportFormat format : allPDFExportFormats) {
        if (!encodes(format))
            continue;
        ++formats;
        // Once set, a flag stays set whatever formats follow.
        png = png || format == PDFExportFormat::png;
        jpeg = jpeg || format == PDFExportFormat::jpeg;
    }
    // Only PNG and JPEG decide the result. Any other format merely adds to the count shown in the
    // text.
    if (!png || !jpeg)
        return failed(codecsID, codecsTitle,
                      "PNG/JPEG encoders (libpng/TurboJPEG) required for True Redaction rasterization are missing.",
                      "Verify that the libpng and TurboJPEG libraries are installed.");
    return {codecsID,
            codecsTitle,
            PDFDoctorSeverity::pass,
            fmt::format("libpng/TurboJPEG encoders active ({} output formats including PNG & JPEG).", formats),
            std::nullopt,
            fmt::format("formats={}", formats)};
}

PDFDoctorCheck PDFDocumentDoctorEngine::checkTargetPDF(const std::filesystem::path& url)
{
    // The absolute path goes into the messages, so they make sense whatever the working directory
    // is.
    const std::string path = platform::paths::absolutePath(url).string();
    const std::string name = url.filename().string();
    std::error_code error;
    // This overload reports trouble through `error` instead of throwing. A path that cannot be
    // examined gives false and is reported as not existing.
    if (!std::filesystem::exists(path, error))
        return failed(targetID, targetTitle, "PDF file does not exist: " + path, "Check the file path and try again.");

    auto document = platform::PdfDocument::openFile(url);
    if (!document)
        return failed(targetID, targetTitle,
                      "Could not parse '" + name + "' as a valid PDF document (corrupt or non-PDF).",
                      "Verify the file header starts with `%PDF-` and is not truncated.");
    // A locked file's page count is known only where its page tree can be
    // read without the password; otherwise none is given, never 0.
    if (document->isLocked()) {
        std::optional<int> pages = document->pageCountWithoutPassword();
        return {targetID,
                targetTitle,
                PDFDoctorSeverity::warning,
                pages ? fmt::format("'{}' is password-locked ({} page(s)); text extraction and editing require "
                                    "unlocking.",
                                    name, *pages)
                      : fmt::format("'{}' is password-locked; text extraction and editing require unlocking.", name),
                "Unlock the PDF in TanuPDF before running Bates, crop, split, or text extraction.",
                std::nullopt};
    }
    // Comes after the locked case because a locked document exposes no pages and would otherwise
    // be described here as having 0.
    if (document->pageCount() < 1)
        return {targetID,
                targetTitle,
                PDFDoctorSeverity::warning,
                "'" + name + "' has 0 pages.",
                "Inspect the source file; it contains no renderable PDF pages.",
                std::nullopt};

    // These count what the extractors list: outline items with blank labels, links, pop-ups and
    // annotations with blank contents are not included.
    size_t bookmarks = PDFBatesCropAndOutlineEngine::extractBookmarks(*document).size();
    size_t notes = PDFBatesCropAndOutlineEngine::extractAnnotationNotes(*document).size();
    // Locked documents have already returned, so "encrypted=true" here describes a protected
    // document that is open for reading.
    return {targetID,
            targetTitle,
            PDFDoctorSeverity::pass,
            fmt::format("'{}' valid: {} page(s), encrypted={}, {} bookmark(s), {} note(s).", name,
                        document->pageCount(), document->isEncrypted() ? "true" : "false", bookmarks, notes),
            std::nullopt,
            "path=" + path};
}

PDFDocumentDoctorEngine::Summary PDFDocumentDoctorEngine::summarize(const std::vector<PDFDoctorCheck>& checks)
{
    int64_t failures = 0, warnings = 0;
    for (const auto& check : checks) {
        failures += check.status == PDFDoctorSeverity::fail ? 1 : 0;
        warnings += check.status == PDFDoctorSeverity::warning ? 1 : 0;
    }
    // Whatever neither failed nor warned counts as passed, so the three figures add up to the
    // number of checks.
    int64_t passed = static_cast<int64_t>(checks.size()) - failures - warnings;
    // One failure and one warning give 100 - 30 - 10 = 60; four failures give -20, which is raised
    // to 0. An empty list scores 100.
    int64_t score = std::max<int64_t>(100 - 30 * failures - 10 * warnings, 0);
    Summary summary;
    // A single failure outranks any number of warnings, and the label below follows the same
    // order. Two passes and one warning read "Warning (90/100)" with 2 passed, 1 warning(s), 0
    // failed.
    summary.overallStatus = failures > 0   ? PDFDoctorSeverity::fail
                            : warnings > 0 ? PDFDoctorSeverity::warning
                                           : PDFDoctorSeverity::pass;
    const char* label = failures > 0 ? "Critical" : warnings > 0 ? "Warning" : "Healthy";
    summary.healthScore = static_cast<int>(score);
    summary.summary = fmt::format("{} ({}/100) \u00b7 {} passed, {} warning(s), {} failed.", label, score, passed,
                                  warnings, failures);
    return summary;
}

} // namespace tanu::core
