/*
 * Exercises the assistant from the question to the message in the tab, along with its CSV export,
 * its keys and its stored settings. Most tests use the fake assistant, which answers at once, and
 * call waitIdle before they look at the conversation. Tests about overlapping or abandoned
 * requests swap in an assistant that holds each answer until it is released, and wait for exact
 * conditions instead. One test puts the document assistant in front of a local HTTP server to
 * check what is sent.
 */
#include "StudioTestSupport.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "support/RefusingPort.h"

#include "support/LoopbackHttpServer.h"
#include "support/QtEventWait.h"

#include <condition_variable>
#include <mutex>

namespace tanu::studio::test {
namespace {

// An assistant whose answers wait until the test lets them through, one by one.
// Answers only as many requests as the test has released, in the order
// they arrived; counts the requests that are waiting.
class GatedAssistant : public FakeAssistant {
  public:
    std::string ask(const std::string& q, const std::string& t, const TanuAIConfig& c,
                    const std::optional<std::string>& k, kit::TanuLanguage l) override
    {
        {
            // Each request draws a ticket under the lock and sleeps until the released count
            // exceeds it. With tickets 0 and 1 waiting, release(1) lets only ticket 0 through. The
            // lock is dropped before the base class answers, so others can still arrive.
            std::unique_lock lock(gate);
            int ticket = entered++;
            opened.wait(lock, [&] { return ticket < released; });
        }
        return FakeAssistant::ask(q, t, c, k, l);
    }
    int waiting()
    {
        std::lock_guard lock(gate);
        // Drops as soon as release is called, even before the released thread has woken, and goes
        // below zero when more is released than has arrived.
        return entered - released;
    }
    void release(int count)
    {
        {
            std::lock_guard lock(gate);
            released += count;
        }
        // Wakes all the waiters, since each must check its own ticket. Waking a single one could
        // pick a request whose turn has not come, and the right one would sleep on.
        opened.notify_all();
    }

  private:
    std::mutex gate;
    std::condition_variable opened;
    // Both counts only grow, which keeps tickets unique and in order of arrival.
    int entered = 0;
    int released = 0;
};

// Adds an optional gate to the common fixture. Without gateAnswers the model keeps the plain fake
// and answers come at once.
class AssistantTest : public StudioTest {
  protected:
    // The model anew over an assistant that answers only when let through;
    // a run that stops early lets every request end.
    void gateAnswers()
    {
        // Replaces the model, so this belongs before any file is opened: tabs of the previous
        // model don't carry over. The fixture's plain assistant is no longer the one being asked.
        gated = std::make_shared<GatedAssistant>();
        model = makeModel(gated);
    }
    void TearDown() override
    {
        // Must come before the base TearDown, whose waitIdle would otherwise sit out its full
        // timeout on requests still held at the gate. The count, 1048576, is simply far above what
        // a test sends.
        if (gated)
            gated->release(1 << 20);
        StudioTest::TearDown();
    }

    // Null unless the test called gateAnswers.
    std::shared_ptr<GatedAssistant> gated;
};

// Each accepted question adds two messages, the user's and the reply. Three questions fill indexes
// 0 to 5, so the summarize preset lands at 6 and 7.
TEST_F(AssistantTest, QuestionsAndPresetsAppendTheConversation)
{
    model->sendAIQuestion("Anything?"); // no tab: nothing
    model->openURLs({writePdf("doc.pdf", {"Contract text"})});
    // Only whitespace: nothing is left after trimming, so no message is added.
    model->sendAIQuestion(" \n ");
    EXPECT_TRUE(active().aiMessages().empty());
    assistant->answer = "Plain answer";
    model->sendAIQuestion("  Give me a CSV table ");
    EXPECT_TRUE(model->assistant().isAIBusy());
    waitIdle();
    ASSERT_EQ(active().aiMessages().size(), 2u);
    EXPECT_EQ(active().aiMessages()[0].text, "Give me a CSV table");
    EXPECT_EQ(active().aiMessages()[0].role, AIChatMessage::Role::user);
    EXPECT_EQ(active().aiMessages()[1].role, AIChatMessage::Role::assistant);
    // The answer is plain here, so the hint comes from the question, which asks for a CSV table.
    // The next two questions don't set it themselves, and there the fence in the answer decides:
    // "CSV" in capitals doesn't count, "csv" does.
    EXPECT_TRUE(active().aiMessages()[1].isCSVHint);
    EXPECT_NE(assistant->texts.back().find("--- Page 1 ---"), std::string::npos);
    assistant->answer = "```CSV\na,b\n```";
    model->sendAIQuestion("Tables?");
    waitIdle();
    EXPECT_FALSE(active().aiMessages().back().isCSVHint);
    assistant->answer = "Here:\n```csv\na,b\n```";
    model->sendAIQuestion("Tables?");
    waitIdle();
    EXPECT_TRUE(active().aiMessages().back().isCSVHint);
    model->runAIPreset(PDFAIPresetAction::summarize);
    waitIdle();
    EXPECT_EQ(active().aiMessages()[6].text, "Summarize");
    // The answer still holds the csv fence from before, yet the hint is off. For a preset the
    // choice of preset decides, not the answer, and extractTablesCSV turns it on.
    EXPECT_FALSE(active().aiMessages()[7].isCSVHint);
    model->runAIPreset(PDFAIPresetAction::extractTablesCSV);
    waitIdle();
    EXPECT_TRUE(active().aiMessages().back().isCSVHint);
}

// The request carries the text of the document as the tab holds it when
// asked: read on a worker, it is the text the tab's own document gives,
// after a change and for an unlocked protected file too; a locked one gives none.
TEST_F(AssistantTest, TheRequestCarriesTheTabsDocumentText)
{
    // Returns the text recorded for the latest request, which is there only once waitIdle has let
    // the request finish.
    auto askedWith = [&] {
        model->sendAIQuestion("What is it?");
        waitIdle();
        return assistant->texts.back();
    };
    auto textOfTab = [&] { return core::PDFRenderingUtilities::extractAllText(*active().document()); };
    model->openURLs({writePdf("doc.pdf", {"First clause", "", "Third clause"})});
    waitIdle();
    // The blank second page gets no heading, but it still counts, so the next heading says Page 3.
    EXPECT_EQ(askedWith(), "--- Page 1 ---\nFirst clause\n\n--- Page 3 ---\nThird clause");
    model->deletePage(0);
    waitIdle();
    EXPECT_EQ(askedWith(), textOfTab());
    // With the first page gone, the blank one is page 1 and the third clause moves to page 2. The
    // literal text guards against both sides of the comparison above being wrong in the same way.
    EXPECT_EQ(textOfTab(), "--- Page 2 ---\nThird clause");

    model->openURLs({encrypted(writePdf("secret.pdf", {"Sealed clause"}), "locked.pdf")});
    waitIdle();
    // The request is still sent, only with empty text. The previous recorded text was not empty,
    // so this value must come from a new request.
    EXPECT_EQ(askedWith(), "");
    model->unlockActiveDocument("user");
    waitIdle();
    ASSERT_FALSE(active().isLocked());
    EXPECT_EQ(askedWith(), "--- Page 1 ---\nSealed clause");
}

// The failure takes the place of the reply in the conversation, so there are still two messages,
// and the busy flag is cleared as after a normal answer.
TEST_F(AssistantTest, ErrorsBecomeErrorMessagesNotToasts)
{
    model->openURLs({writePdf("doc.pdf", {"Text"})});
    assistant->failWith = kit::TanuAIClientError::missingAPIKey();
    model->sendAIQuestion("Why?");
    waitIdle();
    ASSERT_EQ(active().aiMessages().size(), 2u);
    EXPECT_EQ(active().aiMessages()[1].role, AIChatMessage::Role::error);
    EXPECT_EQ(active().aiMessages()[1].text, assistant->failWith->localizedDescription(kit::TanuLanguage::en));
    EXPECT_FALSE(model->assistant().isAIBusy());
    EXPECT_FALSE(model->jobs().toastMessage());
}

// Both questions appear at once as two user messages. The first answer makes three and the second
// four, and the flag may fall only after the second.
TEST_F(AssistantTest, TwoRequestsKeepTheBusyFlagUntilBothEnd)
{
    gateAnswers();
    model->openURLs({writePdf("doc.pdf", {"Text"})});
    model->sendAIQuestion("first");
    model->sendAIQuestion("second");
    // Kept so the test can still reach the asking tab after other.pdf becomes the active one.
    auto tab = model->activeTabPointer();
    // Answers land in the tab that asked, whichever is active.
    model->openURLs({writePdf("other.pdf", {"Other"})});
    // Each step waits for what the test itself lets happen; the bounds only
    // end a broken run.
    ASSERT_TRUE(waitUntil([&] { return gated->waiting() >= 1; }, std::chrono::minutes(2)));
    gated->release(1);
    ASSERT_TRUE(waitUntil([&] { return tab->aiMessages().size() == 3; }, std::chrono::minutes(2)));
    EXPECT_TRUE(model->assistant().isAIBusy()) << "one answer in, one request still running";
    gated->release(1);
    ASSERT_TRUE(waitUntil([&] { return !model->assistant().isAIBusy(); }, std::chrono::minutes(2)));
    EXPECT_EQ(tab->aiMessages().size(), 4u);
    EXPECT_TRUE(active().aiMessages().empty());
}

// The answer to a tab closed while the request ran goes with the tab, and
// the request still ends.
TEST_F(AssistantTest, AnAnswerForAClosedTabIsDropped)
{
    gateAnswers();
    model->openURLs({writePdf("doc.pdf", {"Text"})});
    waitIdle();
    // Holding the pointer keeps the tab readable after it is closed, which is how the test can
    // tell that no answer was added.
    auto tab = model->activeTabPointer();
    model->sendAIQuestion("Still there?");
    // Closing must wait until the request has reached the assistant, or the test would not cover a
    // tab closed in the middle of one. waitIdle can't be used here, as the held request counts as
    // work in flight.
    ASSERT_TRUE(waitUntil([&] { return gated->waiting() >= 1; }, std::chrono::minutes(2)));
    model->closeActiveTab();
    ASSERT_TRUE(model->tabs().empty());
    gated->release(1);
    ASSERT_TRUE(waitUntil([&] { return !model->assistant().isAIBusy(); }, std::chrono::minutes(2)));
    ASSERT_EQ(tab->aiMessages().size(), 1u);
    EXPECT_EQ(tab->aiMessages()[0].role, AIChatMessage::Role::user);
}

TEST_F(AssistantTest, TheDocumentAssistantTalksToTheConfiguredServer)
{
    LoopbackHttpServer server;
    server.script(
        {{200, R"({"message":{"role":"assistant","content":"Local answer"},"done":true})", "application/json", {}}});
    VORUdovarViewModel::Services services;
    services.dialogs = dialogs;
    services.workspace = workspace;
    // Takes the place of the fake, so the question travels over HTTP to the loopback server.
    // Dialogs and preferences remain those of the fixture.
    services.assistant = StudioAssistant::documentAssistant();
    services.preferences = preferences;
    model = std::make_unique<VORUdovarViewModel>(std::move(services));
    model->updateAIConfig(TanuAIConfig::make(TanuAIProvider::ollamaLocal, server.url("/api/chat"), "llama3.2"));
    model->openURLs({writePdf("doc.pdf", {"Quarterly revenue grew"})});
    model->sendAIQuestion("What grew?");
    waitIdle();
    ASSERT_EQ(active().aiMessages().size(), 2u);
    EXPECT_EQ(active().aiMessages()[1].text, "Local answer");
    auto requests = server.requests();
    // Exactly one request, holding both the document's text and the question. The same count is
    // checked again after the blank document.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/chat");
    EXPECT_NE(requests[0].body.find("Quarterly revenue grew"), std::string::npos);
    EXPECT_NE(requests[0].body.find("What grew?"), std::string::npos);
    // A document without text is not sent at all.
    TestDocument empty;
    empty.pages.push_back(TestPage{});
    model->openURLs({writePdf("blank.pdf", empty)});
    model->runAIPreset(PDFAIPresetAction::summarize);
    waitIdle();
    EXPECT_EQ(active().aiMessages().back().text, "No readable text found in this PDF. Run OCR first.");
    EXPECT_EQ(server.requests().size(), 1u);
    // A local server that is not running is named, with its address, not
    // described in the transport's words.
    RefusingPort closed;
    std::string address = "127.0.0.1:" + std::to_string(closed.port());
    model->updateAIConfig(
        TanuAIConfig::make(TanuAIProvider::ollamaLocal, "http://" + address + "/api/chat", "llama3.2"));
    // Back to the tab that has text. The blank one is active at this point, and its question would
    // end with the "no readable text" message before any connection is tried.
    model->selectTab(model->tabs().front()->id());
    model->sendAIQuestion("Anyone there?");
    waitIdle();
    EXPECT_EQ(active().aiMessages().back().role, AIChatMessage::Role::error);
    EXPECT_EQ(active().aiMessages().back().text,
              "Could not reach your local AI server (Ollama / LM Studio) at " + address +
                  ": it is not running. Start it or switch to Tanuforge Credits in AI Settings.");
}

// Only the content between the fences is written, without the fences or the words around them. The
// suggested name is the active document's title plus "-tables.csv", with "extracted-tables"
// standing in for the title when no tab is open.
TEST_F(AssistantTest, ExportsTheCSVOfAnAnswer)
{
    dialogs->answerFile(dir / "t.csv");
    model->exportCSV("Tables:\n```csv\nname,total\nA,1\n```\nDone");
    EXPECT_EQ(dialogs->requests().back().detail, "extracted-tables-tables.csv");
    EXPECT_EQ(platform::toString(readFileBytes(dir / "t.csv")), "name,total\nA,1");
    EXPECT_EQ(toast(), "Exported CSV to t.csv.");
    model->openURLs({writePdf("Invoice.pdf", {"x"})});
    // A cancelled dialog still records its request, so the suggested name can be checked without
    // writing a file.
    dialogs->answerCancel();
    model->exportCSV("  whole text  ");
    EXPECT_EQ(dialogs->requests().back().detail, "Invoice-tables.csv");
}

// The model remembers whether a key exists instead of asking the store each time. The test changes
// the store behind its back to show which calls look again: a refresh and a change of provider do,
// a change of model name doesn't.
TEST_F(AssistantTest, KeysAndProviders)
{
    model->selectAIProvider(TanuAIProvider::openAI);
    EXPECT_EQ(model->assistant().aiConfig().model, "gpt-4o-mini");
    EXPECT_FALSE(model->assistant().hasSavedAIKey());
    assistant->refuseKeys = true;
    EXPECT_FALSE(model->saveAIKey("sk-refused")) << "the settings card keeps the typed key then";
    EXPECT_FALSE(model->assistant().hasSavedAIKey());
    assistant->refuseKeys = false;
    EXPECT_TRUE(model->saveAIKey(" sk-test "));
    EXPECT_TRUE(model->assistant().hasSavedAIKey());
    EXPECT_EQ(toast(), "API key saved securely to the keyring.");
    // A stored key of nothing but spaces counts as no key.
    assistant->keys["openAI"] = "   ";
    model->refreshAIKeyStatus();
    EXPECT_FALSE(model->assistant().hasSavedAIKey());
    assistant->keys["openAI"] = "sk";
    model->updateAIConfig(TanuAIConfig::make(TanuAIProvider::openAI, std::nullopt, "gpt-4o"));
    EXPECT_FALSE(model->assistant().hasSavedAIKey()) << "a model change alone does not look again";
    model->selectAIProvider(TanuAIProvider::ollamaLocal);
    EXPECT_FALSE(model->assistant().hasSavedAIKey());
    model->selectAIProvider(TanuAIProvider::openAI);
    EXPECT_TRUE(model->assistant().hasSavedAIKey());
    // Saving a blank key removes the stored one, and the message says so.
    model->saveAIKey("  ");
    EXPECT_EQ(toast(), "API key removed from the keyring.");
    model->clearAIKey();
    EXPECT_EQ(toast(), "API key removed from the keyring.");
}

// A second model over the same preferences stands for the restarted program. The signature is one
// stroke of two points, stored as an outer array of size 1 with an inner array of size 2.
TEST_F(AssistantTest, StoredSettingsSurviveARestart)
{
    model->updateAIConfig(TanuAIConfig::make(TanuAIProvider::openAI, "https://example.invalid/v1", "m"));
    model->editing().setSavedSignatureStrokes(
        {{core::PDFNormalizedPoint(0.1, 0.2), core::PDFNormalizedPoint(0.3, 0.4)}});
    model->persistSignature();
    auto stored = platform::Json::parse(platform::toString(*preferences->data(VORUdovarViewModel::signatureKey)));
    ASSERT_TRUE(stored.isArray());
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.asArray()[0].size(), 2u);
    auto reopened = makeModel();
    EXPECT_EQ(reopened->assistant().aiConfig().provider, TanuAIProvider::openAI);
    EXPECT_EQ(reopened->assistant().aiConfig().endpointURL, "https://example.invalid/v1");
    EXPECT_EQ(reopened->editing().savedSignatureStrokes().size(), 1u);
    reopened->clearSavedSignature();
    // Clearing removes the entry altogether instead of storing an empty list.
    EXPECT_FALSE(preferences->data(VORUdovarViewModel::signatureKey));
}

// The first text names the provider "claude", the second has no model and the third is not JSON.
// Each is dropped as a whole: the readable "openAI" in the second does not survive into the
// result.
TEST_F(AssistantTest, UnreadableStoredSettingsGiveTheDefaults)
{
    for (const char* text : {R"({"provider":"claude","endpointURL":"x","model":"y"})",
                             R"({"provider":"openAI","endpointURL":"x"})", "not json"}) {
        preferences->setData(VORUdovarViewModel::aiConfigKey, platform::toBytes(text));
        EXPECT_EQ(VORUdovarViewModel::loadPersistedAIConfig(*preferences),
                  TanuAIConfig::make(TanuAIProvider::ollamaLocal))
            << text;
    }
    // The two closing brackets are missing, so the text can't be parsed and gives no strokes
    // instead of an error.
    preferences->setData(VORUdovarViewModel::signatureKey, platform::toBytes("[[{\"x\":1}"));
    EXPECT_TRUE(VORUdovarViewModel::loadPersistedSignature(*preferences).empty());
}

} // namespace
} // namespace tanu::studio::test
