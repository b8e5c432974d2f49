/*
 * Runs the whole settings card in a window and checks what a user would see and what the host
 * would be told. SetUp starts a loopback server with the answers for catalog, Ollama and account,
 * and builds the stores on it; show then loads the QML scene and waits until those answers have
 * arrived. Tests act through click and type, which send real input events and wait for a new
 * frame, and read results from item properties, the card's UI state and the scene's host object.
 * The host object holds the setting: the card reports an edit, the scene stores it, and the
 * bindings bring it back into the card. Call show before any other helper, since they need the
 * items it creates.
 */
#include "kit-ui/AISettings/TanuAIUnifiedSettingsUIState.h"

#include "AICatalogSamples.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Cloud/AI/TanuKeychainStore.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Catalog/TanuAIModelRegistry.h"
#include "platform/crypto/Uuid.h"
#include "platform/keychain/KeychainError.h"
#include "support/LoopbackHttpServer.h"
#include "support/QtEventWait.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>

// The settings card as a user meets it: real account and catalog stores
// talking to a gateway, a catalog site and an Ollama server inside the test,
// clicks and typing in an offscreen window, and own keys in the real secret
// service of scripts/run-tests.

using namespace tanu::kit;
using namespace tanu::kit::ui;
using namespace tanu::test;

namespace {

// The host's key store: the desktop's secret store under one service and
// account (an account that is not UTF-8 makes every save fail).
class KeyStoreHost : public QObject {
    Q_OBJECT
  public:
    // A fresh service name for each fixture keeps a key left by one test from being found by
    // another.
    std::string service = "com.tanuforge.test." + tanu::platform::Uuid::random().uuidString();
    // A plain member that QML cannot see; a test changes it to make the store refuse.
    std::string account = "openAI";
    // Only the throwaway keyring of scripts/run-tests is ever written.
    const bool live = std::getenv("TANU_TEST_KEYRING_DIR") != nullptr;

    // Invokable so that the scene's functions can call it. The result is what the card goes by, so
    // a keychain exception becomes false here and does not travel into the QML engine.
    Q_INVOKABLE bool save(const QString& key)
    {
        if (!live)
            return false;
        try {
            TanuKeychainStore::save(key.toStdString(), service, account);
            return true;
        } catch (const tanu::platform::KeychainError&) {
            return false;
        }
    }
    Q_INVOKABLE bool clear()
    {
        if (!live)
            return false;
        try {
            TanuKeychainStore::remove(service, account);
            return true;
        } catch (const tanu::platform::KeychainError&) {
            return false;
        }
    }
    // Checks live first, so without the test keyring the secret store is not even asked.
    Q_INVOKABLE bool has() const { return live && TanuKeychainStore::exists(service, account); }
};

// After a save or a clear the scene sets host.saved again from keyHost.has(), because an invokable
// has no change signal and the first binding would not be evaluated again. It asks the store and
// does not rely on ok, so the badge shows what is really kept. The edits counter lets a test tell
// one report from several. The item is as tall as the window, which keeps the card's lower
// sections within reach of mouse events.
const char* cardScene = R"(
import QtQuick
import TanuKit
Item {
    width: 580
    height: 2400
    property alias card: card
    property alias host: host
    QtObject {
        id: host
        property string provider: "ollamaLocal"
        property string endpointURL: "http://127.0.0.1:11434/api/chat"
        property string model: "llama3.2"
        property bool saved: keyHost.has()
        property int edits: 0
    }
    TanuAIUnifiedSettingsCard {
        id: card
        x: 18
        width: 544
        language: "en"
        creditsStore: accountStore
        catalogStore: modelCatalog
        provider: host.provider
        endpointURL: host.endpointURL
        model: host.model
        hasSavedAPIKey: host.saved
        saveAPIKey: function(key) { const ok = keyHost.save(key); host.saved = keyHost.has(); return ok }
        clearAPIKey: function() { const ok = keyHost.clear(); host.saved = keyHost.has(); return ok }
        onConfigEdited: (p, e, m) => { host.provider = p; host.endpointURL = e; host.model = m; host.edits++ }
    }
}
)";

class TanuAIUnifiedSettingsCardTest : public testing::Test {
  protected:
    void SetUp() override
    {
        TanuKitUi::initializeProcess();
        server.route("GET", "/models.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("ETag", "\"c1\"");
            res.set_content(catalogText({
                                {.id = "openai/gpt-5-mini",
                                 .providerId = "openai",
                                 .apiModelId = "gpt-5-mini",
                                 .displayName = "GPT-5 Mini",
                                 .inputPer1M = 0.25,
                                 .outputPer1M = 2},
                                {.id = "anthropic/claude-sonnet-4-5",
                                 .providerId = "anthropic",
                                 .apiModelId = "claude-sonnet-4-5",
                                 .displayName = "Claude Sonnet 4.5",
                                 .vision = true,
                                 .reasoning = true,
                                 .inputPer1M = 3,
                                 .outputPer1M = 15},
                                {.id = "ollama/llama3.2",
                                 .providerId = "ollama",
                                 .apiModelId = "llama3.2",
                                 .displayName = "Llama 3.2",
                                 .deployment = "local",
                                 .minRamGb = 7.5,
                                 .ollamaTag = "llama3.2"},
                            }),
                            "application/json");
        });
        // This model is not in the catalog above, while the catalog's llama3.2 is not listed here.
        // The tests thus have one installed local model and another one that is merely known.
        server.route("GET", "/api/tags", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"models":[{"name":"mistral:7b","size":4113301824}]})", "application/json");
        });
        server.route("GET", "/v1/me", [](const httplib::Request&, httplib::Response& res) {
            // 5000000 micros are shown as 5,000 credits and $5.00, so a credit is 1,000 micros and
            // a dollar 1,000,000.
            res.set_content(R"({"email":"ada@example.org","available_micros":5000000,
                "current_app_budget":{"app":"TanuPDF","daily_limit_credits":50,"spent_today_credits":12}})",
                            "application/json");
        });
        // The gateway's own model list fails in these tests, so the card has to fill its list and
        // finish syncing without it.
        server.route("GET", "/v1/ai/models", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        registry = std::make_shared<TanuAIModelRegistry>(makeTempDir("card-catalog"), server.url("/models.json"));
        // The last address uses a port the test server does not serve, so the single discovered
        // model that show waits for is the one from /api/tags.
        catalogStore = std::make_unique<TanuAIModelCatalogStore>(registry, server.url(), "http://127.0.0.1:1/v1");
        manager = std::make_shared<TanuCreditsAccountManager>(makeTempDir("card-account"), std::nullopt, server.url());
        // Needed before show, which waits for a signed-in account and would not get past that
        // without a token.
        ASSERT_TRUE(manager->saveToken("tok"));
        auto env = TanuCreditsAccountStore::systemEnvironment();
        // Keeps a click on a link from starting a browser on the machine that runs the tests; the
        // address is recorded instead.
        env.openUrl = [this](const std::string& url) { opened.push_back(url); };
        accountStore = std::make_unique<TanuCreditsAccountStore>(manager, env);
    }

    // Takes the test's key out of the keyring even when a check failed halfway; without the test
    // keyring it does nothing.
    void TearDown() override { keyHost.clear(); }

    // Shows the card; false (with the QML errors printed) when it does not load.
    void show(const char* language = "en")
    {
        TanuKitUi::initialize(engine);
        // These names must exist before the component is created: the scene's bindings use them at
        // once, and host.saved calls keyHost.has() while loading.
        engine.rootContext()->setContextProperty("accountStore", accountStore.get());
        engine.rootContext()->setContextProperty("modelCatalog", catalogStore.get());
        engine.rootContext()->setContextProperty("keyHost", &keyHost);
        QQmlComponent component(&engine);
        component.setData(cardScene, QUrl());
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        card = root->property("card").value<QQuickItem*>();
        host = root->property("host").value<QObject*>();
        ui = card->property("uiState").value<TanuAIUnifiedSettingsUIState*>();
        ASSERT_NE(ui, nullptr);
        card->setProperty("language", language);
        window.resize(580, 2400);
        // Sets the visual parent so that the card is drawn in the window; the root stays owned by
        // the unique_ptr.
        root->setParentItem(window.contentItem());
        window.show();
        // settle waits for a drawn frame, and a window that is not exposed may not draw any.
        ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }));
        // The card asked both stores on appearing: wait for their answers.
        ASSERT_TRUE(waitUntil([&] {
            return accountStore->isSignedIn() && !accountStore->isRefreshing() && !catalogStore->isSyncing() &&
                   catalogStore->discoveredLocalModels().size() == 1;
        }));
        settle();
    }

    // Asks for a repaint and runs the event loop until a frame has been shown, so that bindings,
    // loaders and layout have caught up before a test looks or clicks. The connection is removed
    // at the end because its lambda refers to a local variable, which a later frame would write to
    // after the function has returned.
    void settle()
    {
        bool drawn = false;
        auto c = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        window.update();
        waitUntil([&] { return drawn; });
        QObject::disconnect(c);
    }

    // Searches depth first through the visual children, the item itself before its children, and
    // returns the first match. When several items share a name, the one earliest in the tree wins,
    // and a click on "disclosureHeader" depends on that.
    QQuickItem* find(const QString& name, QQuickItem* from = nullptr)
    {
        QQuickItem* item = from ? from : root.get();
        if (item->objectName() == name)
            return item;
        for (auto* child : item->childItems())
            if (auto* found = find(name, child))
                return found;
        return nullptr;
    }
    // False both for an item that does not exist, such as the content of a loader that is not
    // active, and for one hidden by itself or by a parent.
    bool shown(const QString& name)
    {
        auto* item = find(name);
        return item && item->isVisible();
    }
    void click(const QString& name)
    {
        auto* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible()) << name.toStdString();
        // The root sits at the window's origin, so scene coordinates can be used as window
        // coordinates.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        settle();
    }
    // The click gives the field the focus. Each character is then sent as a key event of its own
    // with its text attached, so the keyboard layout plays no part. Text already in the field is
    // not cleared first.
    void type(const QString& field, const QString& text)
    {
        click(field);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, c, Qt::NoModifier);
        settle();
    }
    // The item must exist, since the result of find is used without a check; use shown for items
    // that may be absent.
    std::string text(const QString& name) { return find(name)->property("text").toString().toStdString(); }
    std::string hostValue(const char* name) { return host->property(name).toString().toStdString(); }

    // Members are destroyed from the last to the first, so the root item goes before the window
    // and the engine, and the engine before the key host and the stores its context points to.
    // Keep that order when adding members. The raw pointers at the end are borrowed from the
    // loaded scene and are valid as long as root is.
    LoopbackHttpServer server;
    std::shared_ptr<TanuAIModelRegistry> registry;
    std::unique_ptr<TanuAIModelCatalogStore> catalogStore;
    std::shared_ptr<TanuCreditsAccountManager> manager;
    std::unique_ptr<TanuCreditsAccountStore> accountStore;
    std::vector<std::string> opened;
    KeyStoreHost keyHost;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* card = nullptr;
    QObject* host = nullptr;
    TanuAIUnifiedSettingsUIState* ui = nullptr;
};

} // namespace

TEST_F(TanuAIUnifiedSettingsCardTest, SectionsAndSelection)
{
    show();
    // The account section: balance, this program's spending, no badge.
    EXPECT_EQ(text("creditsText"), "5,000 cr");
    EXPECT_EQ(text("dollarsText"), "≈ $5.00");
    EXPECT_TRUE(shown("budgetSummary"));
    EXPECT_FALSE(shown("notConnectedBadge"));
    EXPECT_TRUE(shown("refreshButton"));
    EXPECT_FALSE(shown("budgetEditorLoader"));
    click("spendingCapsRow");
    EXPECT_TRUE(shown("budgetEditorLoader"));

    // Quick picks: the router, the two catalog picks and the installed local model.
    for (const char* id : {"quickPick:tanuforge/tanuforge-auto", "quickPick:openai/gpt-5-mini",
                           "quickPick:anthropic/claude-sonnet-4-5", "quickPick:ollama/mistral:7b"})
        EXPECT_TRUE(shown(id)) << id;
    // The host starts with the model "llama3.2"; the pill takes its name from the catalog row
    // although that model is not installed.
    EXPECT_EQ(text("activePillText"), "Active: Llama 3.2");
    // The current provider is Ollama and not credits, so the pick goes straight to the provider
    // with its API model id. On credits the same row would be sent to the gateway under its full
    // id.
    click("quickPick:openai/gpt-5-mini");
    EXPECT_EQ(hostValue("provider"), "openAI");
    EXPECT_EQ(hostValue("endpointURL"), "https://api.openai.com/v1/chat/completions");
    EXPECT_EQ(hostValue("model"), "gpt-5-mini");
    EXPECT_EQ(text("activePillText"), "Active: GPT-5 Mini");
    EXPECT_TRUE(ui->isRowSelected("openai/gpt-5-mini"));

    // All models: collapsed at first; search, chips, pick, nothing found, clear.
    EXPECT_FALSE(shown("modelList"));
    click("disclosureHeader"); // the first disclosure is the model list
    ASSERT_TRUE(shown("modelList"));
    EXPECT_EQ(ui->allModelsTitle().toStdString(), "Browse & search all models (7 models)");
    type("modelSearchField", "sonnet");
    EXPECT_EQ(ui->filteredRows().size(), 1);
    click("modelRow:anthropic/claude-sonnet-4-5");
    EXPECT_EQ(hostValue("model"), "claude-sonnet-4-5");
    EXPECT_EQ(hostValue("endpointURL"), "https://api.openai.com/v1/chat/completions")
        << "a provider of the catalog that is not OpenAI-compatible goes to the public endpoint";
    type("modelSearchField", "zzz");
    EXPECT_TRUE(shown("noModelsText"));
    EXPECT_FALSE(shown("modelList"));
    click("clearSearchButton");
    EXPECT_TRUE(ui->searchQuery().isEmpty());
    EXPECT_FALSE(shown("clearSearchButton"));
    // Llama 3.2 is a local model too, but the server did not report it, which leaves Mistral as
    // the one installed row.
    click("category:installed");
    EXPECT_EQ(ui->filteredRows().size(), 1);
    EXPECT_TRUE(shown("modelRow:ollama/mistral:7b"));
    click("modelRow:ollama/mistral:7b");
    EXPECT_EQ(hostValue("provider"), "ollamaLocal");
    EXPECT_EQ(hostValue("model"), "mistral:7b");

    // Provider tiles write the provider's defaults and choose the chip.
    ui->setShowOwnKeySection(true);
    // The section was opened through the state object and not by a click, so a frame is needed
    // before its tiles can be found and hit.
    settle();
    click("providerTile:openAI");
    EXPECT_EQ(hostValue("model"), "gpt-4o-mini");
    EXPECT_EQ(ui->selectedCategory(), "cloud");
    EXPECT_TRUE(shown("keyBlock"));
    click("providerTile:ollamaLocal");
    // The tile writes the provider's fixed default, not the model that was found installed.
    EXPECT_EQ(hostValue("model"), "llama3.2");
    EXPECT_EQ(ui->selectedCategory(), "installed") << "a local model was found";
    EXPECT_FALSE(shown("keyBlock"));
    click("providerTile:tanuforgeCredits");
    EXPECT_EQ(hostValue("provider"), "tanuforgeCredits");
    EXPECT_EQ(hostValue("model"), "tanuforge-auto");
    EXPECT_EQ(ui->selectedCategory(), "tanuforge");
    EXPECT_TRUE(shown("accountNote"));

    // Advanced: the catalog's state, a forced update, the model as typed.
    ui->setShowAdvancedSettings(true);
    settle();
    // "test-1" is the version catalogText writes when a test gives none.
    EXPECT_EQ(text("catalogStatus"), "test-1 · 7 models · 1 local installed");
    // Earlier picks and tiles have raised the counter already, so the difference is what counts:
    // two characters, two reports.
    const int edits = host->property("edits").toInt();
    type("modelField", " x");
    EXPECT_EQ(hostValue("model"), "tanuforge-auto x") << "kept exactly as typed";
    EXPECT_EQ(host->property("edits").toInt(), edits + 2) << "one new setting per keystroke";
    EXPECT_EQ(text("activePillText"), "Active: tanuforge-auto x");
    // Marks where the log of requests stands now, so that the load made by show is not counted
    // below.
    const auto before = server.requests().size();
    click("updateModelListButton");
    EXPECT_TRUE(catalogStore->isSyncing());
    EXPECT_FALSE(find("updateModelListButton")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !catalogStore->isSyncing(); }));
    std::size_t catalogAsks = 0;
    // A sync may ask other paths as well, so the path is compared; each match adds true, which is
    // 1.
    for (std::size_t i = before; i < server.requests().size(); ++i)
        catalogAsks += server.requests()[i].path == "/models.json";
    EXPECT_EQ(catalogAsks, 1u) << "forced, although the catalog is fresh";

    // Signing out shows the sign-in content.
    click("signOutButton");
    // The account store signs out asynchronously, and the sign-in content needs one more frame
    // after that.
    ASSERT_TRUE(waitUntil([&] { return !accountStore->isSignedIn(); }));
    settle();
    EXPECT_TRUE(shown("notConnectedBadge"));
    EXPECT_TRUE(shown("signInLoader"));
    EXPECT_FALSE(shown("budgetSummary"));
}

TEST_F(TanuAIUnifiedSettingsCardTest, TextsFollowTheLanguage)
{
    show("tr");
    EXPECT_EQ(text("creditsText"), "5.000 kr");
    EXPECT_EQ(ui->allModelsTitle().toStdString(), "Tüm modelleri gör ve ara (7 model)");
    EXPECT_EQ(text("activePillText"), "Aktif: Llama 3.2");
    // An empty language hands the choice to the process-wide TanuLanguage, which the next lines
    // switch back and forth while the card stays open.
    card->setProperty("language", "");
    TanuLanguage::setCurrent(TanuLanguage::en);
    settle();
    EXPECT_EQ(text("activePillText"), "Active: Llama 3.2");
    TanuLanguage::setCurrent(TanuLanguage::tr);
    settle();
    EXPECT_EQ(text("activePillText"), "Aktif: Llama 3.2") << "without a language of its own the card follows";
    // This setting outlives the fixture, so it is put back to English for the tests that run after
    // this one.
    TanuLanguage::setCurrent(TanuLanguage::en);
}

TEST_F(TanuAIUnifiedSettingsCardTest, OwnKeyIsReportedSavedOnlyWhenTheStoreKeptIt)
{
    // The same variable decides KeyStoreHost::live; without it each save would return false and
    // the saved badge could not appear.
    if (!std::getenv("TANU_TEST_KEYRING_DIR"))
        GTEST_SKIP() << "needs the private secret service of scripts/run-tests (make test)";
    show();
    ui->setShowOwnKeySection(true);
    settle();
    click("providerTile:openAI");
    EXPECT_FALSE(shown("savedBadge"));
    EXPECT_FALSE(shown("clearKeyButton"));
    type("apiKeyField", "  \t ");
    EXPECT_FALSE(find("saveKeyButton")->isEnabled()) << "only white space";

    // Replaces the white space typed before, and its outer spaces check the trimming on save.
    ui->setApiKeyInput("  sk-test-123  ");
    settle();
    click("saveKeyButton");
    // Read from the keyring directly, so the check does not depend on what the card says about
    // itself.
    EXPECT_EQ(TanuKeychainStore::load(keyHost.service, keyHost.account), "sk-test-123") << "trimmed";
    EXPECT_TRUE(ui->apiKeyInput().isEmpty());
    EXPECT_EQ(text("keyFeedback"), "API key saved.");
    EXPECT_EQ(ui->apiKeyFeedbackRole(), "success");
    EXPECT_TRUE(shown("savedBadge"));
    EXPECT_EQ(find("apiKeyField")->property("placeholderText").toString().toStdString(),
              "Saved in the keyring — enter a new key to replace…");

    click("clearKeyButton");
    EXPECT_FALSE(keyHost.has());
    EXPECT_EQ(text("keyFeedback"), "API key removed.");
    EXPECT_FALSE(shown("clearKeyButton"));

    // A store that refuses: the key stays typed, nothing claims it was saved.
    keyHost.account = "\xff\xfe";
    type("apiKeyField", "sk-kept");
    click("saveKeyButton");
    EXPECT_EQ(ui->apiKeyInput().toStdString(), "sk-kept");
    EXPECT_EQ(text("keyFeedback"), "The API key was not saved.");
    EXPECT_EQ(ui->apiKeyFeedbackRole(), "warning");
    EXPECT_FALSE(shown("savedBadge"));
    // Put back so that TearDown clears the entry under the account the key was saved with.
    keyHost.account = "openAI";

    // A provider tile forgets the feedback.
    click("providerTile:openAI");
    EXPECT_FALSE(shown("keyFeedback"));
}

#include "TanuAIUnifiedSettingsCardTest.moc"
