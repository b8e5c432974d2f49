#include "core/Engine/PDFPageWorkers.h"

#include "core/Engine/PDFPageOperationsService.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPageReader.h"
#include "platform/process/WorkerProcesses.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <stdexcept>

#include <unistd.h>

using namespace tanu;
using namespace tanu::test;

namespace {

std::shared_ptr<const platform::Bytes> numbered(int pages)
{
    return std::make_shared<const platform::Bytes>(toBytes(makeNumberedPdf(pages)));
}

std::vector<int> firstPages(int count)
{
    std::vector<int> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(i);
    return pages;
}

} // namespace

TEST(PDFPageWorkers, ResultsArriveInPageOrderAsOnOneWorkerWithFewPagesAhead)
{
    auto bytes = numbered(24);
    // A page named again at the end: the order given is the order delivered.
    std::vector<int> pages = firstPages(24);
    pages.push_back(5);
    auto renderAll = [&](int workers, int maxInFlight, int* furthestAhead) {
        std::vector<platform::Bytes> results;
        std::atomic<int> delivered{0}, ahead{0};
        core::PDFPageWorkers::run<platform::Bytes>(
            bytes, pages,
            [&](const core::PDFPageRenderer& renderer, int index) {
                // How far past the page being waited for work has gone.
                int before = delivered.load();
                int now = ahead.load();
                while (index - before > now && !ahead.compare_exchange_weak(now, index - before)) {
                }
                return renderer.renderEncoded(index, 36, core::PDFExportFormat::png, 1);
            },
            [&](std::size_t position, platform::Bytes&& png) {
                EXPECT_EQ(position, results.size());
                results.push_back(std::move(png));
                delivered = static_cast<int>(results.size());
            },
            {workers, maxInFlight});
        if (furthestAhead)
            *furthestAhead = ahead.load();
        return results;
    };
    const auto serial = renderAll(1, 1, nullptr);
    ASSERT_EQ(serial.size(), pages.size());
    EXPECT_NE(serial[0], serial[1]);
    EXPECT_EQ(serial[5], serial[24]);
    int furthest = 0;
    EXPECT_EQ(renderAll(4, 3, &furthest), serial);
    // Work never started more than three pages past the one awaited.
    EXPECT_LE(furthest, 2);
    EXPECT_EQ(renderAll(0, 0, nullptr), serial);
}

// Each worker lets go of what its reader read every so many pages: the
// checks and the text come out as one reader gives them.
TEST(PDFPageWorkers, WorkersLettingGoOfWhatTheyReadGiveWhatOneReaderGives)
{
    const int count = 300;
    auto bytes = numbered(count);
    auto one = platform::PdfPageReader::open(bytes);
    ASSERT_TRUE(one);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(one->readText(i));
    EXPECT_NE(expected[0], expected[count - 1]);
    std::vector<std::string> texts;
    core::PDFPageWorkers::run<std::string>(
        bytes, firstPages(count),
        [](const core::PDFPageRenderer& renderer, int index) {
            if (!renderer.reader().readsAsIs(index))
                throw std::runtime_error("not as is");
            return renderer.reader().readText(index);
        },
        [&](std::size_t, std::string&& text) { texts.push_back(std::move(text)); }, {2, 0});
    EXPECT_EQ(texts, expected);
}

// The first page is read before the workers start; worker processes take
// runs of consecutive pages of the rest (each run in one process) with few
// runs ahead, share the reader's page lists, make way for fresh ones once
// they read their share of pages, and give in page order what one reader
// gives.
TEST(PDFPageWorkers, WorkerProcessesTakeRunsOfPagesAndGiveWhatOneReaderGives)
{
    ASSERT_TRUE(platform::isSingleThreadedProcess());
    const int count = 300;
    auto bytes = numbered(count);
    auto one = platform::PdfPageReader::open(bytes);
    ASSERT_TRUE(one);
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(one->readText(i));
    one.reset();
    const pid_t parent = ::getpid();
    std::vector<std::string> texts;
    std::vector<pid_t> workers;
    core::PDFPageWorkerOptions options{4, 64};
    options.readsText = true;
    core::PDFPageWorkers::runBytes(
        bytes, firstPages(count),
        [](const core::PDFPageRenderer& renderer, int index) {
            if (!renderer.reader().readsAsIs(index))
                throw std::runtime_error("not as is");
            const pid_t self = ::getpid();
            std::string text = renderer.reader().readText(index);
            platform::Bytes packed(sizeof self + text.size());
            std::memcpy(packed.data(), &self, sizeof self);
            std::copy(text.begin(), text.end(), packed.begin() + sizeof self);
            return packed;
        },
        [&](std::size_t, platform::Bytes&& packed) {
            pid_t worker;
            std::memcpy(&worker, packed.data(), sizeof worker);
            workers.push_back(worker);
            texts.emplace_back(packed.begin() + sizeof worker, packed.end());
        },
        options);
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(workers.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(workers[0], parent);
    // Runs of eight pages here (64 ahead for 4 workers leaves room for 2 runs each).
    const std::size_t run = core::PDFPageWorkers::runLength(count - 1, 4, 64);
    EXPECT_EQ(run, 8u);
    std::map<pid_t, std::size_t> pagesOf;
    for (std::size_t i = 1; i < workers.size(); ++i) {
        EXPECT_NE(workers[i], parent);
        if ((i - 1) % run != 0) {
            EXPECT_EQ(workers[i], workers[i - 1]) << "page " << i;
        }
        ++pagesOf[workers[i]];
    }
    // No worker reads more than its share in whole runs; fresh ones read the rest.
    const std::size_t share = core::PDFPageWorkers::kTextPagesPerWorker;
    ASSERT_EQ(share % run, 0u);
    EXPECT_GE(pagesOf.size(), (count - 1 + share - 1) / share);
    for (const auto& [worker, pages] : pagesOf)
        EXPECT_LE(pages, share) << "worker " << worker;
}

TEST(PDFPageWorkers, TheFirstFailureInPageOrderIsThrownAfterThePagesBeforeIt)
{
    auto bytes = numbered(12);
    std::vector<std::size_t> delivered;
    try {
        core::PDFPageWorkers::run<int>(
            bytes, firstPages(12),
            [](const core::PDFPageRenderer&, int index) {
                if (index == 4 || index == 9)
                    throw std::runtime_error("page " + std::to_string(index));
                return index;
            },
            [&](std::size_t position, int&&) { delivered.push_back(position); }, {4, 0});
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "page 4");
    }
    EXPECT_EQ(delivered, (std::vector<std::size_t>{0, 1, 2, 3}));

    // Bytes no worker can read fail as the renderer fails.
    auto junk = std::make_shared<const platform::Bytes>(toBytes("not a PDF"));
    EXPECT_ANY_THROW((core::PDFPageWorkers::run<int>(
        junk, firstPages(3), [](const core::PDFPageRenderer&, int index) { return index; }, [](std::size_t, int&&) {},
        {2, 0})));
}

TEST(PDFPageWorkers, ExportOnEveryCoreWritesWhatOneWorkerWrites)
{
    auto document = platform::PdfDocument::open(toBytes(makeNumberedPdf(9)));
    ASSERT_TRUE(document);
    auto exportWith = [&](const char* workers) {
        ::setenv("TANU_PAGE_WORKERS", workers, 1);
        auto folder = makeTempDir("export");
        auto files = core::PDFPageOperationsService::exportPages(*document, std::nullopt, core::PDFExportFormat::jpeg,
                                                                 72, 0.8, folder, "page");
        std::vector<platform::Bytes> contents;
        for (const auto& file : files)
            contents.push_back(readFileBytes(file));
        return std::make_pair(files.size(), contents);
    };
    auto serial = exportWith("1");
    auto parallel = exportWith("6");
    ::unsetenv("TANU_PAGE_WORKERS");
    EXPECT_EQ(serial.first, 9u);
    EXPECT_EQ(parallel, serial);
}
