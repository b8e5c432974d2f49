/*
 * Checks the doctor's verdicts at three levels: the scoring of made-up check lists, the built-in
 * self-test, and the inspection of a target file, which joins the two self-test checks as a third.
 * Exact wording and scores are pinned, and a report is sent through JSON and back. A missing or
 * corrupt target does not throw; it becomes a failed check in the report.
 */
#include "core/Engine/PDFDocumentDoctorEngine.h"
#include "platform/json/Json.h"
#include "platform/pdf/PdfDocument.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace tanu::core;
using tanu::platform::PdfDocument;
using tanu::platform::PdfWriteOptions;

namespace {

// The summary is tested for the status alone, so the other fields are fillers.
PDFDoctorCheck check(PDFDoctorSeverity status)
{
    return {"x", "X", status, "d", std::nullopt, std::nullopt};
}

// Every check of the doctor: a remediation exactly when it did not pass,
// technical details exactly when it passed.
void expectWellFormed(const PDFDoctorCheck& c)
{
    EXPECT_EQ(c.remediation.has_value(), c.status != PDFDoctorSeverity::pass) << c.id;
    EXPECT_EQ(c.technicalDetails.has_value(), c.status == PDFDoctorSeverity::pass) << c.id;
}

} // namespace

TEST(PDFDocumentDoctorEngineTest, SummaryScoresFailuresAndWarnings)
{
    using S = PDFDoctorSeverity;
    struct Case {
        std::vector<S> statuses;
        S overall;
        int score;
        std::string summary;
    };
    // The score starts at 100 and loses 10 per warning and 30 per failure, but stops at 0: four
    // failures and one warning would give 100 - 130 = -30. The overall status is the worst one
    // present, and an empty list counts as healthy.
    const Case cases[] = {
        {{S::pass, S::pass, S::pass}, S::pass, 100, "Healthy (100/100) \u00b7 3 passed, 0 warning(s), 0 failed."},
        {{S::pass, S::pass, S::warning}, S::warning, 90, "Warning (90/100) \u00b7 2 passed, 1 warning(s), 0 failed."},
        {{S::pass, S::pass, S::fail}, S::fail, 70, "Critical (70/100) \u00b7 2 passed, 0 warning(s), 1 failed."},
        {{S::fail, S::fail, S::fail}, S::fail, 10, "Critical (10/100) \u00b7 0 passed, 0 warning(s), 3 failed."},
        {{S::fail, S::fail, S::fail, S::fail, S::warning},
         S::fail,
         0,
         "Critical (0/100) \u00b7 0 passed, 1 warning(s), 4 failed."},
        {{}, S::pass, 100, "Healthy (100/100) \u00b7 0 passed, 0 warning(s), 0 failed."},
    };
    for (const auto& c : cases) {
        std::vector<PDFDoctorCheck> checks;
        for (S s : c.statuses)
            checks.push_back(check(s));
        auto summary = PDFDocumentDoctorEngine::summarize(checks);
        EXPECT_EQ(summary.overallStatus, c.overall);
        EXPECT_EQ(summary.healthScore, c.score);
        EXPECT_EQ(summary.summary, c.summary);
    }
}

TEST(PDFDocumentDoctorEngineTest, SelfTestRunsTheRealPipeline)
{
    // Without a target only the two built-in checks run.
    auto report = PDFDocumentDoctorEngine::run(std::nullopt);
    ASSERT_EQ(report.checks.size(), 2u);
    EXPECT_EQ(report.checks[0].id, "pdfkit-pipeline");
    EXPECT_EQ(report.checks[1].id, "imageio-codecs");
    for (const auto& c : report.checks) {
        EXPECT_EQ(c.status, PDFDoctorSeverity::pass) << c.detail;
        expectWellFormed(c);
    }
    EXPECT_EQ(report.healthScore, 100);
    EXPECT_EQ(report.summary, "Healthy (100/100) \u00b7 2 passed, 0 warning(s), 0 failed.");
    // rfind with position 0 can match only at the start, so this is a prefix test; the byte counts
    // that follow are not pinned.
    EXPECT_EQ(report.checks[0].technicalDetails->rfind("batesBytes=", 0), 0u);
    EXPECT_NE(report.checks[0].technicalDetails->find(" scrubbedBytes="), std::string::npos);
    EXPECT_EQ(report.checks[1].technicalDetails, "formats=2");
}

TEST(PDFDocumentDoctorEngineTest, TargetCheckTellsWhatTheFileIs)
{
    auto dir = tanu::test::makeTempDir();
    auto plain = tanu::test::toBytes(tanu::test::makeNumberedPdf(3));
    tanu::test::writeFileBytes(dir / "good.pdf", plain);
    tanu::test::writeFileBytes(dir / "notes.txt", tanu::test::toBytes("just text\n"));
    auto document = PdfDocument::open(plain);
    // The first password is needed to open the file, the second is the owner's. With an empty
    // first one the file opens without asking, so it passes and reports encrypted=true; with
    // "user" it stays locked, which is a warning and not a failure.
    tanu::test::writeFileBytes(dir / "locked.pdf", document->bytes(PdfWriteOptions::encrypted("user", "owner")));
    tanu::test::writeFileBytes(dir / "owner-only.pdf", document->bytes(PdfWriteOptions::encrypted("", "owner")));

    auto good = PDFDocumentDoctorEngine::checkTargetPDF(dir / "good.pdf");
    EXPECT_EQ(good.status, PDFDoctorSeverity::pass);
    EXPECT_EQ(good.detail, "'good.pdf' valid: 3 page(s), encrypted=false, 0 bookmark(s), 0 note(s).");
    EXPECT_EQ(good.technicalDetails, "path=" + (dir / "good.pdf").string());

    auto ownerOnly = PDFDocumentDoctorEngine::checkTargetPDF(dir / "owner-only.pdf");
    EXPECT_EQ(ownerOnly.status, PDFDoctorSeverity::pass);
    EXPECT_EQ(ownerOnly.detail, "'owner-only.pdf' valid: 3 page(s), encrypted=true, 0 bookmark(s), 0 note(s).");

    auto locked = PDFDocumentDoctorEngine::checkTargetPDF(dir / "locked.pdf");
    EXPECT_EQ(locked.status, PDFDoctorSeverity::warning);
    EXPECT_EQ(locked.detail.rfind("'locked.pdf' is password-locked (", 0), 0u) << locked.detail;

    // The directory "sub" is not created, so the path has to be reduced to notes.txt before the
    // lookup; otherwise the file would count as missing instead of unparsable.
    auto text = PDFDocumentDoctorEngine::checkTargetPDF(dir / "sub" / ".." / "notes.txt");
    EXPECT_EQ(text.status, PDFDoctorSeverity::fail);
    EXPECT_EQ(text.detail, "Could not parse 'notes.txt' as a valid PDF document (corrupt or non-PDF).");

    auto missing = PDFDocumentDoctorEngine::checkTargetPDF(dir / "." / "nope.pdf");
    // The message shows the reduced path, without the "." step.
    EXPECT_EQ(missing.detail, "PDF file does not exist: " + (dir / "nope.pdf").string());
    EXPECT_EQ(missing.remediation, "Check the file path and try again.");

    for (const auto& c : {good, ownerOnly, locked, text, missing}) {
        EXPECT_EQ(c.id, "target-pdf");
        EXPECT_EQ(c.title, "Target PDF Document");
        expectWellFormed(c);
    }

    auto report = PDFDocumentDoctorEngine::run(dir / "locked.pdf");
    ASSERT_EQ(report.checks.size(), 3u);
    EXPECT_EQ(report.overallStatus, PDFDoctorSeverity::warning);
    // The two self-test checks pass, and the locked file costs 10 points.
    EXPECT_EQ(report.healthScore, 90);
}

TEST(PDFDocumentDoctorEngineTest, ReportRoundTripsThroughItsCodedForm)
{
    auto report = PDFDocumentDoctorEngine::run(tanu::test::makeTempDir() / "missing.pdf");
    // The coded time counts from 978307200 seconds after the Unix epoch, so this one becomes 60. A
    // whole number of seconds also survives the trip through a floating-point value exactly, which
    // the comparison of the reports needs.
    report.checkedAt = std::chrono::system_clock::time_point(std::chrono::seconds(978307200 + 60));
    auto json = report.toJson();
    EXPECT_EQ(json.find("checkedAt")->asDouble(), 60);
    // Members keep their order, so the first place of overallStatus is part of the coded form.
    EXPECT_EQ(json.asObject().front().first, "overallStatus");
    const auto& checks = json.find("checks")->asArray();
    ASSERT_EQ(checks.size(), 3u);
    // An absent optional is left out of the object, not written as null.
    EXPECT_FALSE(checks[2].contains("technicalDetails"));
    EXPECT_EQ(*checks[2].stringMember("remediation"), "Check the file path and try again.");
    EXPECT_EQ(PDFDoctorReport::fromJson(tanu::platform::Json::parse(json.dump())), report);
    // The time is required: decoding without it throws instead of filling in a default.
    json.erase("checkedAt");
    EXPECT_THROW(PDFDoctorReport::fromJson(json), tanu::platform::JsonError);
}
