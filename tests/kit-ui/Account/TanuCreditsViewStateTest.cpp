/*
 * Checks the state objects behind the credits pill, the sign-in view and the budget editor. The
 * first two tests push made-up account states into a store with preview() and read back texts,
 * colour roles and flags. The last one runs the whole path: the editor calls the store, the
 * store's manager talks to a loopback HTTP gateway, and the answer returns through the event loop,
 * which is why its checks wait. The current language is shared by the whole process, so tests that
 * change it set English again at the end.
 */
#include "kit-ui/Account/TanuCreditsViewState.h"
#include "kit-ui/Account/TanuBudgetEditorUIState.h"
#include "kit-ui/Account/TanuCreditsAuthUIState.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"

#include "support/LoopbackHttpServer.h"
#include "support/QtEventWait.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using namespace std::chrono_literals;
using tanu::test::waitUntil;

namespace {

// The profile goes in as JSON text, not as a nested map, so each case can be written the way the
// server would send it.
QVariantMap signedInWith(const char* profile)
{
    return {{"signedIn", true}, {"profile", QString(profile)}};
}

} // namespace

TEST(TanuCreditsViewStateTest, PillTextsAndColours)
{
    TanuKitUi::initializeProcess();
    // Declared before the view, so it is destroyed after the view that points to it.
    TanuCreditsAccountStore store;
    TanuCreditsViewState view;
    view.setStore(&store);
    struct Case {
        QVariantMap state;
        const char* language;
        const char* label;
        const char* tooltip;
        const char* health;
        const char* border;
        bool mark;
    };
    // Without a profile the pill invites the user to connect. With one, a zero balance gives
    // danger, and low_balance or a budget warning gives warning. 12500000 micros at 1000 per
    // credit make 12,500 credits, and a unit of 0 gives the same result. A missing email falls
    // back to the site name, while an empty one stays empty. Of several warnings only the first
    // reaches the tooltip.
    const Case cases[] = {
        {{{"signedIn", false}},
         "en",
         "Credits",
         "Connect your tanuforge.com shared credits wallet",
         "textMuted",
         "borderSubtle",
         false},
        {{{"signedIn", true}},
         "tr",
         "Kredi",
         "tanuforge.com ortak kredi cüzdanınızı bağlayın",
         "disconnected",
         "",
         false},
        {signedInWith(R"({"email":"a@b.example","available_micros":12500000,"credit_unit_micros":1000})"), "en",
         "12,500 cr", "12,500 cr · a@b.example", "success", "borderSubtle", false},
        {signedInWith(R"({"available_micros":12500000,"credit_unit_micros":0})"), "tr", "12.500 kr",
         "12.500 kr · tanuforge.com", "success", "borderSubtle", false},
        {signedInWith(R"({"email":"","available_micros":5000000,"low_balance":true})"), "en", "5,000 cr", "5,000 cr · ",
         "warning", "warning", true},
        {signedInWith(
             R"({"available_micros":5000000,"budget_warnings":[{"kind":"a","severity":"info","message":"First"},
            {"kind":"b","severity":"info","message":"Second"}]})"),
         "en", "5,000 cr", "5,000 cr · tanuforge.com — First", "warning", "warning", true},
        {signedInWith(R"({"available_micros":0})"), "en", "0 cr", "0 cr · tanuforge.com", "danger", "danger", true},
    };
    for (const auto& c : cases) {
        store.preview(c.state);
        view.setLanguage(c.language);
        EXPECT_EQ(view.pillLabel().toStdString(), c.label);
        EXPECT_EQ(view.pillTooltip().toStdString(), c.tooltip);
        // In this table "disconnected" is a marker, not a colour role: it stands for signed in
        // without a profile, where border and mark are not checked.
        if (std::string(c.health) == "disconnected") {
            EXPECT_EQ(view.healthRole().toStdString(), "textMuted");
            continue;
        }
        EXPECT_EQ(view.healthRole().toStdString(), c.health) << c.label;
        EXPECT_EQ(view.borderRole().toStdString(), c.border);
        EXPECT_EQ(view.showsWarningMark(), c.mark);
    }
    // The view still shows the last row here, the empty balance.
    EXPECT_DOUBLE_EQ(view.borderOpacity(), 0.65);
    EXPECT_EQ(view.warningMarkRole().toStdString(), "danger");

    // The wallet's balance lines.
    store.preview(signedInWith(R"({"email":"a@b.example","available_micros":2345678,"held_micros":500000})"));
    view.setLanguage("en");
    // 2345678 micros are 2345.678 credits, rounded to 2,346, and also 2.345678 dollars. The held
    // 500000 micros make 500 credits.
    EXPECT_EQ(view.balanceText().toStdString(), "2,346 cr");
    EXPECT_EQ(view.usdText().toStdString(), "≈ $2.35");
    EXPECT_EQ(view.heldText().toStdString(), "· Held: 500 cr");
    store.preview(signedInWith(R"({"available_micros":-5})"));
    // A negative balance shows as zero in both lines, and with no held amount the held text is
    // empty.
    EXPECT_EQ(view.balanceText().toStdString(), "0 cr");
    EXPECT_EQ(view.usdText().toStdString(), "≈ $0.00");
    EXPECT_EQ(view.heldText().toStdString(), "");

    // An explicit language stays; the current one follows changes.
    int changes = 0;
    QObject::connect(&view, &TanuCreditsViewState::changed, [&] { ++changes; });
    // An empty language removes the explicit choice, so the view follows the current language from
    // here on.
    view.setLanguage("");
    TanuLanguage::setCurrent(TanuLanguage::tr);
    // Waiting for more than one signal means that a single one from setLanguage above can't end
    // the wait early.
    ASSERT_TRUE(waitUntil([&] { return changes > 1; })) << "a language change redraws the views";
    EXPECT_EQ(view.pillLabel().toStdString(), "0 kr");
    TanuLanguage::setCurrent(TanuLanguage::en);
}

TEST(TanuCreditsViewStateTest, ServerAddressesOpenOnlyOnThePortal)
{
    struct Case {
        const char* address;
        bool opens;
    };
    // The whole host has to match, so a longer name that merely starts with the portal's is
    // refused. Plain http passes for the loopback address but not for the portal itself.
    const Case cases[] = {
        {"https://tanuforge.com/device?code=AB", true},
        {"http://127.0.0.1:8080/device", true},
        {"http://tanuforge.com/device", false},
        {"https://evil.example/device", false},
        {"https://tanuforge.com.evil.example/", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TanuCreditsAuthUIState::isPortalAddress(c.address), c.opens) << c.address;

    TanuCreditsAccountStore store;
    TanuCreditsAuthUIState auth;
    auth.setStore(&store);
    store.preview({{"signedIn", false}, {"signingIn", true}, {"deviceUserCode", "AB-12"}});
    // The state carries only a user code and no address, so the portal's device page is the
    // fallback.
    EXPECT_EQ(auth.verificationAddress().toStdString(), "https://tanuforge.com/device");
    EXPECT_FALSE(auth.canOpenConnectURL()) << "never during a device sign-in";
    store.preview({{"signedIn", false}, {"signingIn", true}, {"pendingConnectURL", "https://evil.example/baglan"}});
    // The same host rule applies to a pending connect address: a sign-in in progress is not enough
    // to make it openable.
    EXPECT_FALSE(auth.canOpenConnectURL());
    store.preview(
        {{"signedIn", false}, {"signingIn", true}, {"pendingConnectURL", "https://tanuforge.com/baglan?x=1"}});
    EXPECT_TRUE(auth.canOpenConnectURL());
}

TEST(TanuCreditsViewStateTest, BudgetEditorSavesAndClearsAgainstTheGateway)
{
    TanuKitUi::initializeProcess();
    TanuLanguage::setCurrent(TanuLanguage::en);
    tanu::test::LoopbackHttpServer gateway;
    auto manager =
        std::make_shared<TanuCreditsAccountManager>(tanu::test::makeTempDir("editor"), std::nullopt, gateway.url());
    // The token has to be stored before the refresh, which needs it to end up signed in.
    ASSERT_TRUE(manager->saveToken("tok"));
    std::string profile =
        R"({"available_micros":5000000,"current_app_budget":{"app":"TanuPDF","daily_limit_credits":0.001,
        "monthly_limit_credits":1234.5}})";
    // Guards the profile text, which the GET handler reads and the DELETE handler replaces,
    // because the server may run its handlers on other threads.
    std::mutex lock;
    gateway.route("GET", "/v1/me", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(lock);
        res.set_content(profile, "application/json");
    });
    // A failing model list must not keep the refresh from finishing or the account from counting
    // as signed in.
    gateway.route("GET", "/v1/ai/models", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    std::string saved;
    gateway.route("PUT", "/v1/app-budgets", [&](const httplib::Request& req, httplib::Response& res) {
        saved = req.body;
        res.status = 204;
    });
    gateway.route("DELETE", "/v1/app-budgets/TanuPDF", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(lock);
        // The new profile has no budget, so the next fetch tells the editor that nothing is left
        // to clear.
        profile = R"({"available_micros":5000000})";
        res.status = 204;
    });
    auto env = TanuCreditsAccountStore::systemEnvironment();
    // Replaced with a no-op so that the test can't open a browser.
    env.openUrl = [](const std::string&) {};
    TanuCreditsAccountStore store(manager, env);
    store.refresh();
    ASSERT_TRUE(waitUntil([&] { return store.isSignedIn() && !store.isRefreshing(); }));

    TanuBudgetEditorUIState editor;
    editor.setStore(&store);
    // Clearing is offered because the fetched profile contains a budget for this app.
    EXPECT_TRUE(editor.canClear());
    // Opening the editor fills both fields from the stored caps.
    editor.toggle();
    EXPECT_TRUE(editor.isExpanded());
    // A tiny stored cap reads back exactly, so a plain re-save keeps it.
    EXPECT_EQ(editor.dailyLimitText().toStdString(), "0.001");
    EXPECT_EQ(editor.monthlyLimitText().toStdString(), "1234.50");
    editor.saveCaps();
    ASSERT_TRUE(waitUntil([&] { return !editor.savedNotice().isEmpty(); }));
    // Parsing and dumping removes differences in spacing. The caps must arrive as numbers: the
    // field text 1234.50 is sent as 1234.5.
    EXPECT_EQ(tanu::platform::Json::parse(saved).dump(),
              R"({"app":"TanuPDF","daily_limit_credits":0.001,"monthly_limit_credits":1234.5})");
    EXPECT_EQ(editor.savedNotice().toStdString(), "App limits updated.");

    // Invalid input sends nothing and clears the notice.
    saved.clear();
    // Only the daily value is invalid; 12,5 would be accepted alone, so one bad field blocks the
    // whole save.
    editor.setDailyLimitText("-5");
    editor.setMonthlyLimitText("12,5");
    editor.saveCaps();
    EXPECT_EQ(editor.validationError().toStdString(),
              "Enter valid non-negative numbers (or leave blank for unlimited).");
    EXPECT_TRUE(editor.savedNotice().isEmpty());
    // The condition is never true, so this just runs the event loop for 100 ms and gives an
    // unwanted request time to arrive.
    waitUntil([] { return false; }, 100ms);
    EXPECT_TRUE(saved.empty());

    // Typing, closing and reopening shows the stored caps again.
    editor.toggle();
    editor.toggle();
    EXPECT_EQ(editor.dailyLimitText().toStdString(), "0.001");
    EXPECT_TRUE(editor.validationError().isEmpty());

    TanuLanguage::setCurrent(TanuLanguage::tr);
    editor.clearCaps();
    // The notice was emptied by the rejected save, so any text here comes from the clearing.
    ASSERT_TRUE(waitUntil([&] { return !editor.savedNotice().isEmpty(); }));
    EXPECT_EQ(editor.savedNotice().toStdString(), "Limitler kaldırıldı.");
    EXPECT_TRUE(editor.dailyLimitText().isEmpty());
    EXPECT_FALSE(editor.canClear());
    TanuLanguage::setCurrent(TanuLanguage::en);
}
