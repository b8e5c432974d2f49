// The compress-and-OCR pane and the compression sheet over a real model on
// real files, with real compression and real OCR on one small page.
#include "app/Views/Inspector/CompressionOCRInspectorState.h"
#include "app/Views/InspectorPaneTest.h"
#include "app/Views/Sheets/CompressionSheetState.h"
#include "core/Models/PDFCompressionProfile.h"
#include "kit-ui/Glass/TanuGlass.h"
#include "kit/Utilities/TanuByteFormatter.h"

#include <fmt/format.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <latch>
#include <regex>

using namespace tanu;
using namespace tanu::studio;
using namespace tanu::studio::test;
using tanu::app::CompressionOCRInspectorState;

namespace {

// A page of 420 by 200 points with 36 point type keeps the picture small for real OCR while the
// letters stay large enough to read.
TestPage largeText(const std::string& text)
{
    TestPage page;
    page.width = 420;
    page.height = 200;
    page.content = "BT /F1 36 Tf 30 90 Td " + pdfLiteral(text) + " Tj ET";
    return page;
}

// Holds the model busy until released.
struct HeldJob {
    // The job starts in the constructor and captures this object, so the object must outlive it. A
    // test calls release.count_down() and then waitIdle() before the scope ends; waiting first
    // would never return.
    explicit HeldJob(VORUdovarViewModel& model)
    {
        model.runBackgroundWork("Holding", [this] {
            release.wait();
            return VORUdovarViewModel::JobInstall{};
        });
    }
    // A latch opens once and cannot be closed again, so each held job needs a new object.
    std::latch release{1};
};

} // namespace

TEST_F(InspectorPaneTest, CompressionPaneShowsTheCustomSettingsAsStored)
{
    open(writePdf("a.pdf", {"Some text"}));
    showPane("CompressionOCRInspectorView");
    EXPECT_FALSE(shown("customSection")) << "the ebook preset is the default";
    auto* picker = item("profilePicker");
    ASSERT_NE(picker, nullptr);
    // Index 1 is the ebook preset. The displayed text is checked as well, because the index alone
    // would not notice options in another order.
    EXPECT_EQ(QQmlProperty::read(picker, "currentIndex").toInt(), 1);
    EXPECT_EQ(QQmlProperty::read(picker, "displayText").toString().toStdString(), "eBook / Balanced (150 DPI)");

    model->tools().setCompressionPresetIndex(3);
    settle(10);
    EXPECT_TRUE(shown("customSection"));
    // 144 is off the 6-step grid from 50 and is shown as stored, not snapped.
    EXPECT_EQ(textOf("dpiValue"), "144");
    EXPECT_EQ(model->tools().customDPI(), 144);
    EXPECT_EQ(textOf("jpegValue"), "72%");

    auto* dpi = item("dpiSlider");
    // Steps of 6 from 50 reach 296 after 41 steps, and a 42nd would give 302, past the limit. The
    // last stop is therefore the end of the range, 300.
    drag(dpi, 1.0);
    EXPECT_EQ(model->tools().customDPI(), 300) << "the right end is the range's end, past the last whole step";
    EXPECT_EQ(textOf("dpiValue"), "300");
    drag(dpi, 0.0);
    EXPECT_EQ(model->tools().customDPI(), 50);
    // Where 0.37 of the track lands depends on the slider's size in pixels, so the test asks only
    // that the result is a whole number of steps above 50.
    drag(dpi, 0.37);
    EXPECT_EQ(std::fmod(model->tools().customDPI() - 50, 6), 0) << model->tools().customDPI();
    auto* quality = item("jpegSlider");
    drag(quality, 1.0);
    EXPECT_EQ(model->tools().customJPEGQuality(), 0.95);
    EXPECT_EQ(textOf("jpegValue"), "95%");
    drag(quality, 0.0);
    EXPECT_EQ(model->tools().customJPEGQuality(), 0.25);
    EXPECT_EQ(textOf("jpegValue"), "25%");

    // Halves away from zero for the percentage, truncation for the resolution.
    model->tools().setCustomJPEGQuality(0.725);
    model->tools().setCustomDPI(199.9);
    settle(10);
    EXPECT_EQ(textOf("jpegValue"), "73%");
    EXPECT_EQ(textOf("dpiValue"), "199");

    // Both toggles start switched on, so one click turns each off in the model.
    click("scrubToggle");
    EXPECT_FALSE(model->tools().scrubMetadataOnCompress());
    click("accuracyToggle");
    EXPECT_FALSE(model->tools().ocrAccurate());

    model->tools().setCompressionPresetIndex(0);
    settle(10);
    EXPECT_FALSE(shown("customSection"));
    // Leaving the custom preset hides its section but does not reset the values, so they are there
    // again when the user returns to it. The fraction is kept too, although the label had shown
    // 199.
    EXPECT_EQ(model->tools().customDPI(), 199.9) << "hidden values are kept";
}

TEST_F(InspectorPaneTest, CompressionPaneTextsInBothLanguages)
{
    open(writePdf("a.pdf", {"Some text"}));
    showPane("CompressionOCRInspectorView");
    // Supplies the texts that are compared without looking up a named item. It reads from the same
    // model as the pane on screen.
    CompressionOCRInspectorState pane;
    pane.setModel(model.get());
    EXPECT_EQ(pane.profileOptions(),
              (QStringList{"Web / Email (72 DPI)", "eBook / Balanced (150 DPI)", "Print (300 DPI)", "Custom"}));
    EXPECT_EQ(textOf("compressButton"), "Compress Now");
    EXPECT_EQ(textOf("detailsButton"), "Details…");
    EXPECT_EQ(textOf("searchableButton"), "Make PDF Searchable");
    EXPECT_EQ(textOf("scrubToggle"), "Scrub hidden metadata");
    EXPECT_EQ(pane.ocrTitle().toStdString(), "Tesseract Searchable OCR");
    EXPECT_EQ(pane.ocrDescription().toStdString(),
              "Runs 100% offline Tesseract OCR and embeds an invisible selectable text layer (TR/EN/DE/ES).");
    // The pane is already open when the language changes, so the texts read from it below must
    // update in place.
    turkish();
    EXPECT_EQ(pane.profileOptions(),
              (QStringList{"Web / E-posta (72 DPI)", "e-Kitap / Dengeli (150 DPI)", "Baskı (300 DPI)", "Özel"}));
    EXPECT_EQ(textOf("compressButton"), "Şimdi Sıkıştır");
    EXPECT_EQ(textOf("detailsButton"), "Detay…");
    EXPECT_EQ(textOf("searchableButton"), "PDF'yi Aranabilir Yap");
    EXPECT_EQ(textOf("accuracyToggle"), "Yüksek doğruluklu nöral model");
    EXPECT_EQ(pane.ocrTitle().toStdString(), "Tesseract Aranabilir OCR");
    EXPECT_EQ(pane.jpegLabel().toStdString(), "JPEG Kalitesi");
}

TEST_F(InspectorPaneTest, CompressionPaneActionsWaitForJobsAndLocks)
{
    open(writePdf("a.pdf", {"Some text"}));
    showPane("CompressionOCRInspectorView");
    EXPECT_TRUE(enabled("compressButton"));
    EXPECT_TRUE(enabled("searchableButton"));
    {
        // The inner scope limits how long the held job lives. While it runs, the two buttons that
        // would start work are disabled, but the settings and Details stay usable since they start
        // none.
        HeldJob job(*model);
        settle(10);
        EXPECT_FALSE(enabled("compressButton"));
        EXPECT_FALSE(enabled("searchableButton"));
        for (const char* name : {"profilePicker", "scrubToggle", "accuracyToggle", "detailsButton"})
            EXPECT_TRUE(enabled(name)) << name;
        job.release.count_down();
        waitIdle();
    }
    click("detailsButton");
    EXPECT_TRUE(model->isCompressionSheetPresented());

    // A locked document disables the same two buttons with no job running. Details only opens the
    // sheet and is still allowed.
    open(encrypted(writePdf("p.pdf", {"x"}), "locked.pdf"));
    EXPECT_FALSE(enabled("compressButton"));
    EXPECT_FALSE(enabled("searchableButton"));
    EXPECT_TRUE(enabled("detailsButton"));
}

TEST_F(InspectorPaneTest, CompressionPaneRunsCompressionAndShowsTheFigures)
{
    TestDocument big;
    big.pages = {heavyPage(), heavyPage()};
    big.info = "/Title (Kept)";
    // The reference keeps hold of this tab so that its statistics can be compared with the texts
    // in the pane after the run.
    auto& tab = open(writePdf("big.pdf", big));
    showPane("CompressionOCRInspectorView");
    EXPECT_FALSE(shown("statsPill"));
    click("compressButton");
    waitIdle();
    settle(10);
    ASSERT_TRUE(tab.lastCompressionStats()) << toast();
    const auto& stats = *tab.lastCompressionStats();
    // No preset was chosen, so the run must have used the default, ebook at 150 DPI.
    EXPECT_EQ(stats.profile, core::PDFCompressionProfile::ebook150DPI());
    EXPECT_TRUE(shown("statsPill"));
    EXPECT_EQ(textOf("statsOriginal"), kit::TanuByteFormatter::format(stats.originalBytes));
    EXPECT_EQ(textOf("statsCompressed"), kit::TanuByteFormatter::format(stats.compressedBytes));
    EXPECT_EQ(textOf("statsPercent"), fmt::format("{:.1f}%", stats.savingsPercent()));
    auto* percent = item("statsPercent");
    // The expected colour follows the sign of the saved bytes, with zero counted as success, and
    // is taken from the same palette as the view so that a change of theme does not break the
    // test.
    QColor expected = stats.savedBytes() >= 0 ? QColor(tanu::kit::ui::TanuGlass().success())
                                              : QColor(tanu::kit::ui::TanuGlass().warning());
    EXPECT_EQ(QQmlProperty::read(percent, "color").value<QColor>(), expected);
}

TEST(CompressionOCRInspectorStateTest, PillPercentages)
{
    struct Case {
        std::int64_t original, compressed;
        // The share saved is one less compressed over original: 1,500,000 of 2,000,000 leaves
        // 25.0%, and 585 of 1000 leaves 41.5%. Growth from 800 to 900 gives -12.5%. An original
        // size of zero gives 0.0% whatever the other number is, as there is nothing to divide by.
        const char* text;
    } cases[] = {{2'000'000, 1'500'000, "25.0%"},
                 {1000, 585, "41.5%"},
                 {800, 900, "-12.5%"},
                 {0, 0, "0.0%"},
                 {0, 10, "0.0%"},
                 {1, 1, "0.0%"}};
    for (auto c : cases)
        EXPECT_EQ(CompressionOCRInspectorState::percentText(c.original, c.compressed).toStdString(), c.text)
            << c.original << " " << c.compressed;
    // Sizes use decimal units: 2,000,000 bytes are 2.0 MB. With units of 1,048,576 bytes the text
    // would say 1.9.
    EXPECT_EQ(tanu::kit::TanuByteFormatter::format(2'000'000), "2.0 MB");
    EXPECT_EQ(tanu::kit::TanuByteFormatter::format(1'500'000), "1.5 MB");
}

TEST(CompressionOCRInspectorStateTest, SliderStopsStayInsideTheirRanges)
{
    // Each raw value goes through both functions, so resolutions such as 144 simply hit the upper
    // quality limit and fractions such as 0.3 hit the lower DPI limit. 144 is 15.67 steps above 50
    // and becomes 146. 298.9 is closer to the end at 300 than to the last step at 296. In quality,
    // 0.71 becomes 0.7 and 0.9251 becomes 0.95. A value that is not a number falls to the lower
    // end.
    struct Case {
        double raw, dpi, quality;
    } cases[] = {{-5, 50, 0.25},     {0.3, 50, 0.3},     {144, 146, 0.95}, {296, 296, 0.95},
                 {298.9, 300, 0.95}, {1e9, 300, 0.95},   {NAN, 50, 0.25},  {0.71, 50, 0.7},
                 {0.725, 50, 0.7},   {0.9251, 50, 0.95}, {53.1, 56, 0.95}};
    for (auto c : cases) {
        EXPECT_EQ(CompressionOCRInspectorState::dpiValue(c.raw), c.dpi) << c.raw;
        EXPECT_EQ(CompressionOCRInspectorState::qualityValue(c.raw), c.quality) << c.raw;
    }
}

TEST_F(InspectorPaneTest, OCRPaneRecognisesAPageAndCopiesItsText)
{
    TestDocument doc;
    doc.pages.push_back(largeText("INVOICE TOTAL"));
    auto& tab = open(writePdf("scan.pdf", doc));
    showPane("CompressionOCRInspectorView");
    EXPECT_FALSE(shown("ocrResultRow"));
    click("searchableButton");
    waitIdle();
    settle(10);
    ASSERT_TRUE(tab.lastOCRLineCount()) << toast();
    EXPECT_TRUE(shown("ocrResultRow"));
    // The number of lines is taken from the result, since it depends on the recogniser; the test
    // checks only that the text repeats it.
    int lines = *tab.lastOCRLineCount();
    EXPECT_EQ(textOf("ocrResultText"), std::to_string(lines) + " text lines embedded");
    // The result row is already visible, so it has to change language without a new OCR run.
    turkish();
    EXPECT_EQ(textOf("ocrResultText"), std::to_string(lines) + " metin satırı gömüldü");

    // Copying replaces whatever the clipboard held, images too.
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(shown("copyOCRButton"));
    click("copyOCRButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), tab.lastOCRText().value_or(""));
    EXPECT_NE(QGuiApplication::clipboard()->text().indexOf("INVOICE"), -1);
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());
    EXPECT_EQ(toast(), "OCR metni kopyalandı.");

    // No text recognised: the count stays, the Copy button goes.
    tab.setLastOCRText("");
    tab.setLastOCRLineCount(0);
    settle(10);
    EXPECT_EQ(textOf("ocrResultText"), "0 metin satırı gömüldü");
    EXPECT_FALSE(shown("copyOCRButton"));
}

// ---- The compression sheet ------------------------------------------------

TEST_F(InspectorPaneTest, CompressionSheetHeaderPaneAndBusyRow)
{
    // Shown on its own without an open document, so there is no title or size for the subtitle and
    // nothing for the pane to act on.
    showPane("CompressionSheetView", 440, 900);
    EXPECT_EQ(textOf("sheetTitle"), "Optimize & Compress PDF");
    EXPECT_FALSE(shown("sheetSubtitle"));
    EXPECT_FALSE(shown("sheetPane")) << "no tab: the header only";
    // The view is loaded directly here, so the flag is set by hand to give the Done button
    // something to clear.
    model->setIsCompressionSheetPresented(true);
    click("doneButton");
    EXPECT_FALSE(model->isCompressionSheetPresented());

    TestDocument report;
    report.pages = {heavyPage(), heavyPage()};
    auto& tab = open(writePdf("Report.pdf", report));
    // A made-up size gives the subtitle a fixed text, 2.4 MB, whatever the generated file really
    // measures.
    tab.setByteCount(2'400'000);
    settle(10);
    EXPECT_EQ(textOf("sheetSubtitle"), "Report — 2.4 MB");
    EXPECT_TRUE(shown("sheetPane"));
    // The 40 missing units are the padding of both sides together.
    EXPECT_EQ(item("sheetPane")->width(), 400) << "440 wide less the padding";
    turkish();
    EXPECT_EQ(textOf("sheetTitle"), "PDF Optimize Et ve Sıkıştır");
    EXPECT_EQ(textOf("doneButton"), "Kapat");
    // Back to English, because the busy label further down is compared in that language.
    english();

    // The pane in the sheet acts as in the column; Details changes nothing here.
    model->setIsCompressionSheetPresented(true);
    // The flag is already set when Details is clicked, so the click must neither close the sheet
    // nor toggle it.
    click("detailsButton");
    EXPECT_TRUE(model->isCompressionSheetPresented());
    EXPECT_FALSE(shown("busyRow"));
    // Takes the made-up size back before compressing, so that the original size is measured from
    // the real bytes.
    tab.setByteCount(0);
    // Its result comes through the event loop: until then the job runs.
    model->runCompression();
    EXPECT_TRUE(shown("busyRow"));
    EXPECT_EQ(textOf("busyLabel"), "Compressing PDF…");
    waitIdle();
    settle(10);
    EXPECT_FALSE(shown("busyRow"));
    EXPECT_TRUE(shown("statsPill")) << toast();
    EXPECT_EQ(item("progressBar")->property("value").toDouble(), 0) << "reset after the job";
}

// A pane hears of a job when it starts and ends; only the sheet, which
// shows the job's progress, hears each of its steps.
TEST_F(InspectorPaneTest, OnlyTheSheetFollowsAJobsProgress)
{
    open(writePdf("a.pdf", {"Some text"}));
    CompressionOCRInspectorState pane;
    app::CompressionSheetState sheet;
    pane.setModel(model.get());
    sheet.setModel(model.get());
    // The counters are connected before the job begins, so its start is counted for both objects.
    int paneChanges = 0, sheetChanges = 0;
    QObject::connect(&pane, &app::InspectorPaneState::changed, [&] { ++paneChanges; });
    QObject::connect(&sheet, &app::InspectorPaneState::changed, [&] { ++sheetChanges; });
    {
        HeldJob job(*model);
        EXPECT_EQ(paneChanges, 1) << "the job started";
        EXPECT_TRUE(pane.isBusy());
        // Progress is reported by the test itself while the held job only waits, which makes the
        // number of steps exact: 1, 2 and 3 of 4.
        auto report = model->makeProgressReporter();
        for (int done = 1; done <= 3; ++done)
            report(done, 4);
        // Lets pending notifications through before counting. It also gives a stray signal to the
        // pane the chance to arrive and fail the next check.
        QCoreApplication::processEvents();
        EXPECT_EQ(paneChanges, 1);
        // One change for the start and three for the steps. The last step, 3 of 4, leaves the
        // progress at 0.75.
        EXPECT_EQ(sheetChanges, 4);
        EXPECT_DOUBLE_EQ(sheet.progress(), 0.75);
        job.release.count_down();
        waitIdle();
    }
    EXPECT_EQ(paneChanges, 2) << "the job ended";
    EXPECT_FALSE(pane.isBusy());
}

TEST_F(InspectorPaneTest, CompressionSheetProfilesAreTheEngines)
{
    // Each option names the resolution of the profile the model hands the
    // engine, and a run with it reports that profile.
    TestDocument heavy;
    heavy.pages = {heavyPage(144, 144)}; // small enough to shrink even at 300 dpi
    CompressionOCRInspectorState pane;
    pane.setModel(model.get());
    // Covers the three fixed presets; the custom one at index 3 has no resolution in its name to
    // compare. Every round opens a new file, so the statistics belong to that run alone.
    for (int index = 0; index < 3; ++index) {
        auto& tab = open(writePdf(fmt::format("p{}.pdf", index), heavy));
        model->tools().setCompressionPresetIndex(index);
        auto profile = model->tools().currentCompressionProfile();
        std::smatch match;
        std::string option = pane.profileOptions()[index].toStdString();
        // Takes the number out of the option's text, for example 150 from "eBook / Balanced (150
        // DPI)". Comparing it with the profile catches a label and a preset that no longer belong
        // together.
        ASSERT_TRUE(std::regex_search(option, match, std::regex("\\((\\d+) DPI\\)"))) << option;
        EXPECT_EQ(std::stod(match[1]), profile.dpi()) << option;
        model->runCompression();
        waitIdle();
        ASSERT_TRUE(tab.lastCompressionStats()) << toast();
        EXPECT_EQ(tab.lastCompressionStats()->profile, profile);
    }
    // Pins the resolutions to plain numbers, since the loop would still pass if a label and its
    // profile were both changed to the same wrong value.
    EXPECT_EQ(core::PDFCompressionProfile::web72DPI().dpi(), 72);
    EXPECT_EQ(core::PDFCompressionProfile::ebook150DPI().dpi(), 150);
    EXPECT_EQ(core::PDFCompressionProfile::print300DPI().dpi(), 300);
}

TEST_F(InspectorPaneTest, TheWindowPresentsTheCompressionSheet)
{
    // Checks the connection in the full window, where the sheet appears because of the model's
    // flag; the tests above load the sheet's view directly.
    ASSERT_NE(window(), nullptr);
    open(writePdf("w.pdf", {"Window"}));
    EXPECT_FALSE(shown("compressionSheet"));
    model->setIsCompressionSheetPresented(true);
    settle(300);
    EXPECT_TRUE(shown("compressionSheet"));
    // Done must clear the flag and also make the sheet disappear. Both are checked after the wait,
    // since the sheet needs a moment to close.
    click("doneButton");
    settle(300);
    EXPECT_FALSE(model->isCompressionSheetPresented());
    EXPECT_FALSE(shown("compressionSheet"));
}
