/*
 * Gives the model tests a complete view model whose surroundings are all under the test's control:
 * dialogs, workspace, assistant, preferences and a temporary folder. SetUp builds these first and
 * the model last, and the test keeps shared pointers to them so that it can script answers and
 * inspect what arrived. Work runs partly in the background, so a test starts something, calls
 * waitIdle to let the event loop deliver the results, and then checks the state. The remaining
 * helpers make PDF files and read them back with command line tools.
 */
#pragma once

#include "app/Models/ScriptedFileDialogs.h"
#include "app/Models/VORUdovarViewModel.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Localization/TanuLanguage.h"
#include "support/PdfFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tanu::studio::test {

using namespace tanu::test;
namespace fs = std::filesystem;

// An assistant that answers from a script and keeps its keys in memory.
class FakeAssistant : public StudioAssistant {
  public:
    std::string ask(const std::string& question, const std::string& documentText, const TanuAIConfig&,
                    const std::optional<std::string>&, kit::TanuLanguage) override
    {
        // Requests may come from worker threads, so recording and answering happen under the lock.
        // The question and text are stored before the throw, which lets a test see what was asked
        // even when the request fails.
        std::lock_guard lock(mutex);
        questions.push_back(question);
        texts.push_back(documentText);
        if (failWith)
            throw *failWith;
        return answer;
    }
    std::string runPreset(PDFAIPresetAction preset, const std::string& documentText, const TanuAIConfig& config,
                          const std::optional<std::string>& key, kit::TanuLanguage language) override
    {
        // Goes through the virtual ask, so a subclass that delays ask delays presets too. The lock
        // is left to ask, because std::mutex can't be taken twice by one thread.
        return ask(std::string(preset == PDFAIPresetAction::summarize ? "summary" : "preset"), documentText, config,
                   key, language);
    }
    std::string loadAPIKey(TanuAIProvider provider) override { return keys[std::string(rawValue(provider))]; }
    void saveAPIKey(const std::string& key, TanuAIProvider provider) override
    {
        // Throws before the map is touched, so a refused save leaves an earlier key in place.
        if (refuseKeys)
            throw std::runtime_error("The secret store refused the key.");
        keys[std::string(rawValue(provider))] = key;
    }
    void deleteAPIKey(TanuAIProvider provider) override { keys.erase(std::string(rawValue(provider))); }

    std::mutex mutex;
    std::string answer = "An answer.";
    std::optional<kit::TanuAIClientError> failWith;
    bool refuseKeys = false;
    std::vector<std::string> questions;
    std::vector<std::string> texts;
    std::map<std::string, std::string> keys;
};

// A view model over scripted dialogs, a fixed clock and a fake assistant,
// with its preferences in a domain of its own and a folder for files.
class StudioTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The current language is shared by the whole process, and the tests compare English
        // texts.
        kit::TanuLanguage::setCurrent(kit::TanuLanguage::en);
        dir = makeTempDir("studio");
        dialogs = std::make_shared<ScriptedFileDialogs>();
        workspace = std::make_shared<ScriptedStudioWorkspace>();
        assistant = std::make_shared<FakeAssistant>();
        // Static, so the count goes on from one test to the next: the first gets a domain ending
        // in 0, the next in 1, and settings stored by one test don't show up in another.
        static std::atomic<int> domainCounter{0};
        preferences =
            std::make_shared<platform::Preferences>("com.tanuforge.tanupdf.test" + std::to_string(domainCounter++));
        model = makeModel();
    }
    void TearDown() override
    {
        // Lets running work finish while the model and its services still exist.
        waitIdle();
        kit::TanuLanguage::setCurrent(kit::TanuLanguage::en);
    }

    // Over `otherAssistant` when given.
    std::unique_ptr<VORUdovarViewModel> makeModel(std::shared_ptr<StudioAssistant> otherAssistant = nullptr)
    {
        VORUdovarViewModel::Services services;
        services.dialogs = dialogs;
        services.workspace = workspace;
        services.assistant = otherAssistant ? otherAssistant : assistant;
        // Models made by the same test share these preferences, so a second model finds what the
        // first one stored, as after a restart.
        services.preferences = preferences;
        return std::make_unique<VORUdovarViewModel>(std::move(services));
    }

    // Runs queued work until no job, no assistant request and no reading of
    // an opened file is running.
    void waitIdle(int timeoutMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        // The body runs before the condition is tested, so a call that is only queued gets its
        // chance to start work. Running into the timeout fails nothing here; the caller's own
        // checks have to notice it.
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while ((model && model->hasWorkInFlight()) && timer.elapsed() < timeoutMs);
        // One more round delivers events posted as the last job ended.
        QCoreApplication::processEvents();
    }

    // Searches `query` and, once matches of it landed while it still runs,
    // calls `interrupt` (once); then runs until idle. False when no match
    // landed while it ran.
    bool searchInterrupted(const std::string& query, const std::function<void()>& interrupt)
    {
        bool interrupted = false;
        auto watch = QObject::connect(&model->search(), &StudioSearchStore::changed, [&] {
            if (interrupted || model->search().searchMatchCount() == 0 || !model->search().isSearching())
                return;
            // Set before the call, because interrupt may change the search itself and bring this
            // handler in again.
            interrupted = true;
            interrupt();
        });
        model->search().setSearchQuery(query);
        model->performSearch();
        waitIdle();
        // The handler refers to local variables of this function and must not outlive it.
        QObject::disconnect(watch);
        return interrupted;
    }

    // Writes a PDF with one text line per page.
    fs::path writePdf(const std::string& name, const std::vector<std::string>& pageTexts, const std::string& info = "")
    {
        TestDocument doc;
        for (const auto& text : pageTexts)
            doc.pages.push_back(textPage(612, 792, text));
        doc.info = info;
        return writePdf(name, doc);
    }
    fs::path writePdf(const std::string& name, const TestDocument& doc)
    {
        fs::path path = dir / name;
        std::string bytes = makePdf(doc);
        writeFileBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
        return path;
    }
    // A protected copy of a file (user password "user", owner "owner").
    fs::path encrypted(const fs::path& plain, const std::string& name)
    {
        fs::path out = dir / name;
        // qpdf takes the user password, the owner password and the key length in that order. The
        // plain file is left as it was.
        auto r = runCommand("qpdf --encrypt user owner 256 -- " + shellQuote(plain.string()) + " " +
                            shellQuote(out.string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return out;
    }
    PDFTabDocument& active()
    {
        // Looks the tab up on each call, so a reference taken earlier doesn't follow a change of
        // tab. EXPECT is used because ASSERT can't be used in a function that returns a value.
        PDFTabDocument* tab = model->activeTab();
        EXPECT_NE(tab, nullptr);
        return *tab;
    }
    std::string toast() const { return model->jobs().toastMessage().value_or(""); }
    static std::string pdftotext(const fs::path& file, int page = 0)
    {
        // Page 0 means the whole file. Others count from 1, unlike the model's indexes: page 3
        // gives "-f 3 -l 3 ".
        std::string range = page > 0 ? "-f " + std::to_string(page) + " -l " + std::to_string(page) + " " : "";
        return runCommand("pdftotext " + range + shellQuote(file.string()) + " -").out;
    }
    static std::string pdfinfo(const fs::path& file) { return runCommand("pdfinfo " + shellQuote(file.string())).out; }

    fs::path dir;
    std::shared_ptr<ScriptedFileDialogs> dialogs;
    std::shared_ptr<ScriptedStudioWorkspace> workspace;
    std::shared_ptr<FakeAssistant> assistant;
    std::shared_ptr<platform::Preferences> preferences;
    // Declared last and therefore destroyed first, while the services above it are still held.
    std::unique_ptr<VORUdovarViewModel> model;
};

} // namespace tanu::studio::test
