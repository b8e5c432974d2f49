/*
 * Pins down the state a studio view model starts with, and how it changes and announces that
 * state. The tests drive the model through its areas (editing, tools, jobs) and count the changed
 * signals of each object apart, so a change announced by the wrong object fails. Where a timer, a
 * job or a progress report is involved, the test pumps events or waits for idle before it reads
 * the result. That wait also keeps the locals captured by reference alive until the jobs using
 * them are done.
 */
#include "StudioTestSupport.h"

#include "core/Models/VORUdovarError.h"
#include "kit/Utilities/TanuAppLogger.h"

#include <QThread>

namespace tanu::studio::test {
namespace {

using StateTest = StudioTest;

TEST_F(StateTest, FreshModelHasTheDefaults)
{
    EXPECT_TRUE(model->tabs().empty());
    EXPECT_FALSE(model->activeTabID());
    EXPECT_EQ(model->activeTab(), nullptr);
    EXPECT_EQ(model->selectedInspector(), PDFInspectorTab::edit);
    EXPECT_FALSE(model->editing().isEditMode());
    EXPECT_FALSE(model->editing().isRedactionMode());
    EXPECT_EQ(model->editing().activeEditTool(), core::PDFEditTool::text);
    EXPECT_EQ(model->tools().ocrLanguages(), (std::vector<std::string>{"tr-TR", "en-US", "de-DE", "es-ES"}));
    EXPECT_EQ(model->pages().splitRangeText(), "1-3");
    EXPECT_EQ(model->editing().editFontName(), "Helvetica");
    EXPECT_EQ(model->assistant().aiConfig(), TanuAIConfig::make(TanuAIProvider::ollamaLocal));
    EXPECT_FALSE(model->isBusy());
}

TEST_F(StateTest, LaunchLineNamesTheVersion)
{
    // Only the newest 50 entries are searched, so the launch line must have been logged shortly
    // before. Category, text and level have to match within one entry.
    auto entries = kit::TanuAppLogger::shared("TanuPDF").recentEntries(50);
    bool found = false;
    for (const auto& e : entries)
        if (e.category == "lifecycle" && e.message == "Launched TanuPDF v1.0.0 (101)" &&
            e.level == kit::TanuLogLevel::info)
            found = true;
    EXPECT_TRUE(found);
}

// The modes are announced by the editing area alone.
TEST_F(StateTest, CanvasModesExcludeEachOther)
{
    // Two counters keep the signals apart. The model's own must still be zero after the five
    // setter calls below.
    int announcements = 0, modelChanges = 0;
    QObject::connect(&model->editing(), &StudioEditingStore::changed, [&] { ++announcements; });
    QObject::connect(model.get(), &VORUdovarViewModel::changed, [&] { ++modelChanges; });
    model->editing().setIsRedactionMode(true);
    model->editing().setIsEditMode(true);
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_FALSE(model->editing().isRedactionMode());
    model->editing().setIsRedactionMode(true);
    EXPECT_FALSE(model->editing().isEditMode());
    // Leaving redaction turns both modes off: the edit mode it displaced does not come back.
    model->editing().setIsRedactionMode(false);
    EXPECT_FALSE(model->editing().isEditMode());
    int before = announcements;
    model->editing().setIsRedactionMode(false);
    EXPECT_GT(announcements, before); // equal values announce too
    EXPECT_EQ(modelChanges, 0);
}

TEST_F(StateTest, CompressionProfileFollowsThePresetIndex)
{
    using Kind = core::PDFCompressionProfile::Kind;
    // Indexes 0 to 2 pick the fixed profiles. 3 is custom, and so are the values tried outside the
    // range, 7 and -1.
    std::vector<std::pair<int, Kind>> cases{{0, Kind::web72DPI}, {1, Kind::ebook150DPI}, {2, Kind::print300DPI},
                                            {3, Kind::custom},   {7, Kind::custom},      {-1, Kind::custom}};
    model->tools().setCustomDPI(1000);
    for (auto [index, kind] : cases) {
        model->tools().setCompressionPresetIndex(index);
        EXPECT_EQ(model->tools().currentCompressionProfile().kind(), kind) << index;
    }
    // The last case was -1, so the custom profile is still current. It reports the 1000 that was
    // entered, while the effective dpi() is held to 600.
    EXPECT_EQ(model->tools().currentCompressionProfile().customDPI(), 1000);
    EXPECT_EQ(model->tools().currentCompressionProfile().dpi(), 600);
}

TEST_F(StateTest, SetLanguageChangesTheKitAndTheModel)
{
    model->setLanguage(kit::TanuLanguage::tr);
    EXPECT_EQ(model->language(), kit::TanuLanguage::tr);
    EXPECT_EQ(kit::TanuLanguage::current(), kit::TanuLanguage::tr);
    // The link is one way: setting the model's language sets the kit's, but a later change in the
    // kit alone leaves the model at tr.
    kit::TanuLanguage::setCurrent(kit::TanuLanguage::de);
    EXPECT_EQ(model->language(), kit::TanuLanguage::tr);
}

TEST_F(StateTest, ToastClearsItselfUnlessANewerOneReplacedIt)
{
    VORUdovarViewModel::Services services;
    services.dialogs = dialogs;
    services.workspace = workspace;
    services.assistant = assistant;
    services.preferences = preferences;
    // The times are chosen around this value: the first toast is due at 1200 ms, the second is
    // shown at about 800 and due at about 2000, and the check falls at about 1400.
    services.toastMilliseconds = 1200;
    VORUdovarViewModel quick(std::move(services));
    quick.showToast("first", true);
    // Sleeping blocks the event loop, so a timer that has come due fires only in the processEvents
    // call that follows.
    QThread::msleep(800);
    QCoreApplication::processEvents();
    quick.showToast("second", false);
    // Past the first toast's time, well before the second's.
    QThread::msleep(600);
    QCoreApplication::processEvents();
    EXPECT_EQ(quick.jobs().toastMessage().value_or(""), "second"); // the first timer did not clear it
    QElapsedTimer t;
    t.start();
    // The limit of 3000 ms makes a toast that stays up fail the test instead of hanging it.
    while (quick.jobs().toastMessage() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(quick.jobs().toastMessage());
    EXPECT_FALSE(quick.jobs().toastIsError()); // keeps the last mark
    // The toast shown as an error also leaves an error entry in the log, under the category pdf,
    // which outlives the toast itself.
    bool logged = false;
    for (const auto& e : kit::TanuAppLogger::shared("TanuPDF").recentEntries(20))
        if (e.category == "pdf" && e.message == "first" && e.level == kit::TanuLogLevel::error)
            logged = true;
    EXPECT_TRUE(logged);
}

// A job asked for while one runs waits for it and then runs, in turn.
TEST_F(StateTest, OneJobAtATimeAndFailuresBecomeErrorToasts)
{
    // Atomic because the job polls it from its worker while this thread sets it. Holding the first
    // job here makes sure the others are asked for while it runs.
    std::atomic<bool> release{false};
    std::string ran;
    model->runBackgroundWork("first", [&]() -> VORUdovarViewModel::JobInstall {
        while (!release)
            QThread::msleep(5);
        return [&] { ran += "1"; };
    });
    EXPECT_TRUE(model->isBusy());
    EXPECT_EQ(model->jobs().busyLabel(), "first");
    model->runBackgroundWork("second", [&]() -> VORUdovarViewModel::JobInstall { return [&] { ran += "2"; }; });
    // The callback takes its place in the queue like a job: asked for after the second and before
    // the third, it runs between them, which gives "12-3".
    model->whenNoJob([&] { ran += "-"; });
    model->runBackgroundWork("third", [&]() -> VORUdovarViewModel::JobInstall { return [&] { ran += "3"; }; });
    EXPECT_EQ(model->jobs().busyLabel(), "first");
    release = true;
    waitIdle();
    EXPECT_EQ(ran, "12-3");
    EXPECT_EQ(model->jobs().busyLabel(), "");
    // The work throws instead of returning something to install. The error's text becomes the
    // toast, and the job still ends: the model is idle again and the progress is back at 0.
    model->runBackgroundWork("failing",
                             []() -> VORUdovarViewModel::JobInstall { throw core::VORUdovarError::emptyDocument(); });
    waitIdle();
    EXPECT_EQ(toast(), "The PDF document contains no pages.");
    EXPECT_TRUE(model->jobs().toastIsError());
    EXPECT_FALSE(model->isBusy());
    EXPECT_EQ(model->jobs().progressValue(), 0.0);
}

// A progress step is announced by the jobs alone: nothing else of the
// studio re-evaluates.
TEST_F(StateTest, ProgressReporterPublishesTheFractionUnclampedInTheJobsAlone)
{
    int modelChanges = 0, jobChanges = 0;
    QObject::connect(model.get(), &VORUdovarViewModel::changed, [&] { ++modelChanges; });
    QObject::connect(&model->jobs(), &StudioJobStore::changed, [&] { ++jobChanges; });
    auto report = model->makeProgressReporter();
    // A total of zero must not divide by zero: {0, 0} gives 0.0 and {3, 0} gives 3.0, as if the
    // total were 1. {12, 10} gives 1.2, since nothing caps the fraction at 1.
    std::vector<std::pair<std::pair<long long, long long>, double>> cases{
        {{5, 10}, 0.5}, {{10, 10}, 1.0}, {{0, 0}, 0.0}, {{3, 0}, 3.0}, {{12, 10}, 1.2}};
    for (auto [input, expected] : cases) {
        report(input.first, input.second);
        // Events are pumped after each report so that its value is in place before it is read, and
        // the five reports count as five announcements.
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(model->jobs().progressValue(), expected);
    }
    EXPECT_EQ(jobChanges, static_cast<int>(cases.size()));
    EXPECT_EQ(modelChanges, 0);
}

} // namespace
} // namespace tanu::studio::test
