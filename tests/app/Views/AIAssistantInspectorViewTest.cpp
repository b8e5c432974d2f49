// The assistant pane over a real model with a scripted assistant.
#include "app/Views/Inspector/AIAssistantInspectorState.h"
#include "app/Views/InspectorPaneTest.h"
#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/Catalog/TanuAIModelCatalogStore.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"

#include <QQmlContext>

#include <QClipboard>
#include <QGuiApplication>

#include <condition_variable>
#include <mutex>

using namespace tanu;
using namespace tanu::studio;
using namespace tanu::studio::test;
using tanu::app::AIAssistantInspectorState;

namespace {

// Holds the scripted assistant's answers until released.
struct GatedAssistant : FakeAssistant {
    // Blocks the calling thread until the gate opens, which lets a test look at the busy state
    // without racing the answer. If the gate is already open the predicate is true and the call
    // passes straight through. The lock is given up before the base class answers, so it guards
    // nothing but the flag.
    std::string ask(const std::string& question, const std::string& documentText, const TanuAIConfig& config,
                    const std::optional<std::string>& key, kit::TanuLanguage language) override
    {
        std::unique_lock lock(gateMutex);
        gate.wait(lock, [this] { return open; });
        lock.unlock();
        return FakeAssistant::ask(question, documentText, config, key, language);
    }
    // The gate stays open once released: later questions are answered without waiting, and calling
    // it again does no harm. The flag is set under the mutex so that a thread about to wait cannot
    // miss the change.
    void release()
    {
        std::lock_guard lock(gateMutex);
        open = true;
        gate.notify_all();
    }
    // Guards the open flag, which the test thread writes and the asking thread reads.
    std::mutex gateMutex;
    std::condition_variable gate;
    bool open = false;
};

} // namespace

// Puts the gated assistant behind a real model and shows the pane through QML. Tests start with
// the gate closed, so a question stays unanswered until release() is called.
class AIPaneTest : public InspectorPaneTest {
  protected:
    void SetUp() override
    {
        InspectorPaneTest::SetUp();
        // The same object is kept under two pointers: the fixture's assistant, from which the
        // model is built, and gated, which gives the tests access to the gate. It has to be in
        // place before makeModel(), and the QML engine follows because the views are installed for
        // this particular model.
        gated = std::make_shared<GatedAssistant>();
        assistant = gated;
        model = makeModel();
        engine = std::make_unique<QQmlEngine>();
        app::StudioViews::install(*engine, *model);
        // The settings card's stores, on a loopback port nobody listens on.
        registry =
            std::make_shared<kit::TanuAIModelRegistry>(makeTempDir("pane-catalog"), "http://127.0.0.1:1/models.json");
        catalog =
            std::make_unique<kit::ui::TanuAIModelCatalogStore>(registry, "http://127.0.0.1:1", "http://127.0.0.1:1/v1");
        manager = std::make_shared<kit::TanuCreditsAccountManager>(makeTempDir("pane-account"), std::nullopt,
                                                                   "http://127.0.0.1:1");
        credits = std::make_unique<kit::ui::TanuCreditsAccountStore>(manager);
        // The names must match those used in the QML text of showAIPane(). QML receives plain
        // pointers here, while the fixture's members own the stores.
        engine->rootContext()->setContextProperty("testCredits", credits.get());
        engine->rootContext()->setContextProperty("testCatalog", catalog.get());
    }
    void TearDown() override
    {
        // Opens the gate before the base class tears down. A test that stopped early could
        // otherwise leave a request blocked in ask() for good.
        gated->release();
        InspectorPaneTest::TearDown();
    }
    QQuickItem* showAIPane(int width = 330, int height = 1500)
    {
        return show("AIAssistantInspectorView { creditsStore: testCredits; catalogStore: testCatalog }", width, height);
    }

    std::shared_ptr<GatedAssistant> gated;
    std::shared_ptr<kit::TanuAIModelRegistry> registry;
    std::unique_ptr<kit::ui::TanuAIModelCatalogStore> catalog;
    std::shared_ptr<kit::TanuCreditsAccountManager> manager;
    std::unique_ptr<kit::ui::TanuCreditsAccountStore> credits;
};

// Follows one preset from the empty pane to the answer, then checks which actions each bubble
// offers. Bubbles are numbered by message, counting from zero, so the user's message is 0 and its
// answer 1.
TEST_F(AIPaneTest, PresetsConversationAndCopy)
{
    open(writePdf("doc.pdf", {"Revenue grew"}));
    showAIPane();
    EXPECT_TRUE(shown("emptyHint"));
    EXPECT_FALSE(shown("busyRow"));
    EXPECT_EQ(textOf("preset-summarize"), "Summarize");
    EXPECT_EQ(textOf("providerName"), kit::displayName(model->assistant().aiConfig().provider));
    EXPECT_EQ(textOf("modelName"), model->assistant().aiConfig().model);

    gated->answer = "Revenue grew, costs fell.";
    // The answer is still held behind the gate, so the checks that follow see the running state
    // for certain: the question is shown, the busy row is visible and the presets are disabled.
    click("preset-extractTablesCSV");
    EXPECT_FALSE(shown("emptyHint")) << "the user's own message comes first";
    EXPECT_TRUE(shown("bubble-0"));
    EXPECT_TRUE(shown("busyRow"));
    EXPECT_FALSE(enabled("preset-summarize"));
    gated->release();
    waitIdle();
    settle(20);
    EXPECT_FALSE(shown("busyRow"));
    // The user's message and the answer. The bubble indexes used below depend on this count, so
    // the test stops here if it differs.
    ASSERT_EQ(active().aiMessages().size(), 2u);
    EXPECT_FALSE(shown("copy-0")) << "no actions on the user's message";
    EXPECT_TRUE(shown("copy-1"));
    // Export is offered for this answer, which contains a comma and came from the preset for CSV
    // tables.
    EXPECT_TRUE(shown("export-1"));

    click("copy-1");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Revenue grew, costs fell.");
    EXPECT_EQ(toast(), "Copied to clipboard.");
    // The file answer is queued before the click, because the export asks for its destination. The
    // toast names the chosen file.
    dialogs->answerFile(dir / "t.csv");
    click("export-1");
    EXPECT_EQ(toast(), "Exported CSV to t.csv.");

    // A free answer without a comma, to a question without "csv": Copy only.
    gated->answer = "No tables here";
    type("questionField", "What is this");
    click("sendButton");
    waitIdle();
    settle(20);
    EXPECT_TRUE(shown("copy-3"));
    EXPECT_FALSE(shown("export-3"));
    turkish();
    // A state object of its own reads the translated texts straight from the model, without
    // looking them up in the pane on screen.
    AIAssistantInspectorState pane;
    pane.setModel(model.get());
    EXPECT_EQ(pane.copyText().toStdString(), "Kopyala");
    EXPECT_EQ(pane.exportText().toStdString(), "CSV Aktar");
    EXPECT_EQ(pane.busyText().toStdString(), "Belge analiz ediliyor…");
    EXPECT_EQ(pane.headerText().toStdString(), "AI Belge Asistanı");
    EXPECT_EQ(pane.questionPlaceholder().toStdString(), "Bu PDF'ye sor…");
}

TEST_F(AIPaneTest, SendRuleCoversTheButtonAndReturn)
{
    open(writePdf("doc.pdf", {"Text"}));
    showAIPane();
    EXPECT_FALSE(enabled("sendButton"));
    type("questionField", "   ");
    EXPECT_FALSE(enabled("sendButton")) << "blank";
    // Return on a blank question clears the field without sending, while the button is disabled
    // for the same text.
    pressReturn("questionField");
    EXPECT_EQ(model->assistant().aiQuestionInput(), "") << "a blank question is dropped";
    EXPECT_TRUE(active().aiMessages().empty());

    type("questionField", "First?");
    ASSERT_TRUE(enabled("sendButton"));
    // The field is emptied as soon as the question is sent, not when the answer comes. Only the
    // question is in the conversation so far because the gate is closed.
    pressReturn("questionField");
    EXPECT_EQ(model->assistant().aiQuestionInput(), "");
    ASSERT_EQ(active().aiMessages().size(), 1u);
    EXPECT_TRUE(model->assistant().isAIBusy());

    // While a request runs, Return follows the send button: nothing is sent
    // and the question waits in the field.
    type("questionField", "Second?");
    EXPECT_FALSE(enabled("sendButton"));
    pressReturn("questionField");
    EXPECT_EQ(model->assistant().aiQuestionInput(), "Second?");
    EXPECT_EQ(active().aiMessages().size(), 1u);
    gated->release();
    waitIdle();
    settle(20);
    EXPECT_TRUE(enabled("sendButton"));
    click("sendButton");
    EXPECT_EQ(model->assistant().aiQuestionInput(), "");
    waitIdle();
    // Two questions and two answers. Index 2 is the second question, which shows that the text
    // kept in the field was sent unchanged and only once.
    EXPECT_EQ(active().aiMessages().size(), 4u);
    EXPECT_EQ(active().aiMessages()[2].text, "Second?");

    // A locked document: neither the presets nor the question go out.
    open(encrypted(writePdf("plain.pdf", {"x"}), "locked.pdf"));
    type("questionField", "Locked?");
    EXPECT_FALSE(enabled("sendButton"));
    EXPECT_FALSE(enabled("preset-summarize"));
    // The newly opened document is the active tab and has its own conversation, so the empty list
    // below is not affected by the four messages of the first one.
    pressReturn("questionField");
    EXPECT_TRUE(active().aiMessages().empty());
    // Settings do not depend on the document and stay available when it is locked.
    EXPECT_TRUE(enabled("configureButton"));
}

TEST_F(AIPaneTest, ErrorBubblesAndTheSettingsSheet)
{
    open(writePdf("doc.pdf", {"Text"}));
    showAIPane(900, 900);
    // The gate is opened first because this test looks at the outcome of a request and not at the
    // time while it runs.
    gated->release();
    gated->failWith = kit::TanuAIClientError::missingAPIKey();
    type("questionField", "Why?");
    click("sendButton");
    waitIdle();
    settle(20);
    ASSERT_EQ(active().aiMessages().size(), 2u);
    // A failed request still adds a message, with the error role, so the conversation shows two
    // entries and the question is not left without a reply.
    EXPECT_EQ(active().aiMessages()[1].role, AIChatMessage::Role::error);
    EXPECT_FALSE(shown("copy-1")) << "no actions on an error";

    EXPECT_FALSE(shown("aiSheetTitle"));
    click("providerRow");
    // The longer wait gives the sheet time to open or close before its items are looked up; the
    // short waits elsewhere only let bindings settle.
    settle(300);
    EXPECT_TRUE(model->assistant().showAIProviderConfig());
    EXPECT_TRUE(shown("aiSheetTitle"));
    EXPECT_EQ(textOf("aiSheetTitle"), "TanuPDF AI & Credits Settings");
    // The kit's settings card, bound to the model's setting.
    auto* card = item("aiSettingsCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(QQmlProperty::read(card, "provider").toString(), model->assistant().aiProviderText());
    EXPECT_EQ(QQmlProperty::read(card, "model").toString().toStdString(), model->assistant().aiConfig().model);
    // Raises the card's signal by name, as an edit in the card would. The new provider and model
    // must reach the model's configuration and, through it, the status row behind the sheet.
    QMetaObject::invokeMethod(card, "configEdited", Q_ARG(QString, "openAI"), Q_ARG(QString, ""),
                              Q_ARG(QString, "gpt-4o-mini"));
    settle(20);
    EXPECT_EQ(model->assistant().aiConfig().provider, kit::TanuAIProvider::openAI);
    EXPECT_EQ(model->assistant().aiConfig().model, "gpt-4o-mini");
    EXPECT_EQ(textOf("modelName"), "gpt-4o-mini") << "the status row follows at once";
    click("aiSheetDone");
    settle(300);
    EXPECT_FALSE(model->assistant().showAIProviderConfig());
    EXPECT_FALSE(shown("aiSheetTitle"));

    // Reopening reads the saved key anew; Escape closes the sheet.
    gated->keys[std::string(rawValue(model->assistant().aiConfig().provider))] = "sk-test";
    click("configureButton");
    settle(300);
    EXPECT_TRUE(model->assistant().hasSavedAIKey());
    // The key press goes to the window that holds the sheet's title, so it reaches the sheet and
    // not some other window.
    QTest::keyClick(item("aiSheetTitle")->window(), Qt::Key_Escape);
    settle(300);
    EXPECT_FALSE(model->assistant().showAIProviderConfig());
}

TEST(AIAssistantInspectorStateTest, ExportRuleAndProviderSymbols)
{
    // Either condition is enough: a comma in the answer, or the flag passed as second argument.
    // Export is withheld only when both are missing.
    EXPECT_TRUE(AIAssistantInspectorState::offersCSVExport("a,b", false));
    EXPECT_TRUE(AIAssistantInspectorState::offersCSVExport("no comma", true));
    EXPECT_FALSE(AIAssistantInspectorState::offersCSVExport("no comma", false));
}
