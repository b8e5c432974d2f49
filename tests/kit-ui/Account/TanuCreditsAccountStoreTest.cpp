/*
 * Drives the account store against a local HTTP server that plays the gateway, with a fake clock,
 * sleeper and link opener in place of the system's. A test sets up routes, starts an action on the
 * store, runs waitUntil until the state or a callback shows it has ended, and then checks the
 * store, the requests the server saw and the saved token. Store and test share one account
 * manager, so a test can change the token behind the store's back. Between them the tests cover
 * refreshing, pasted tokens, budgets, both sign-in flows, live balances and portal links.
 */
#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/TanuKitUi.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Account/TanuCreditsError.h"

#include "platform/url/Url.h"
#include "support/LoopbackHttpServer.h"
#include "support/QtEventWait.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using namespace tanu::test;
using namespace std::chrono_literals;
using tanu::test::waitUntil;
using S = TanuCreditsHealthStatus;

namespace {

// The balance of 5,000,000 micros reads as healthy, which leaves room for the live balance test to
// lower it.
const char* profileJSON = R"({"email":"a@b.example","available_micros":5000000,"credit_unit_micros":1000,
    "current_app_budget":{"app":"TanuPDF","daily_limit_credits":10}})";
const char* modelsJSON = R"({"credit_unit_micros":1000,"aliases":[],"providers":[{"id":"openai","name":"OpenAI",
    "description":"d","status":"active","price_multiplier":1,"hold_usd":0.01,"models":["m"]}]})";

// A fake clock the sleeper moves on, and every URL the store opened.
struct FakeWorld {
    // Atomic, and the sleeps are recorded under a lock, so that the sleeper may run on a different
    // thread from the test that reads the time.
    std::atomic<std::int64_t> ms{1'700'000'000'000};
    std::mutex lock;
    std::vector<std::chrono::milliseconds> sleeps;
    std::vector<std::string> opened;

    // The callbacks hold a pointer to this object, so it must outlive every store that was given
    // the environment.
    TanuCreditsAccountStore::Environment environment()
    {
        TanuCreditsAccountStore::Environment env;
        env.now = [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms.load())); };
        // Returns at once and moves the clock by the requested time, so minutes of polling pass in
        // an instant while deadlines still expire. The result is false once a stop was requested,
        // which tells the caller that the wait was cut short.
        env.sleep = [this](std::chrono::milliseconds d, std::stop_token stop) {
            {
                std::lock_guard guard(lock);
                sleeps.push_back(d);
            }
            ms += d.count();
            return !stop.stop_requested();
        };
        env.openUrl = [this](const std::string& url) { opened.push_back(url); };
        env.programName = [] { return std::string("TanuPDF"); };
        return env;
    }
    void advance(std::chrono::seconds s) { ms += std::chrono::duration_cast<std::chrono::milliseconds>(s).count(); }
};

class TanuCreditsAccountStoreTest : public testing::Test {
  protected:
    // Language is a process-wide setting and many checks compare error texts, so each test starts
    // in English. The token goes into a new temporary directory, which keeps tests from seeing one
    // another's sign-in.
    void SetUp() override
    {
        TanuKitUi::initializeProcess();
        TanuLanguage::setCurrent(TanuLanguage::en);
        manager = std::make_shared<TanuCreditsAccountManager>(makeTempDir("store"), std::nullopt, gateway.url());
        store = std::make_unique<TanuCreditsAccountStore>(manager, world.environment());
    }
    void TearDown() override
    {
        // The store goes first, while the manager, world and server it uses are still alive; then
        // the events it left in the queue are worked off.
        store.reset();
        QCoreApplication::processEvents();
    }
    void routeProfile(std::string body = profileJSON, int status = 200)
    {
        // Body and status are captured by value because the handler runs long after this call has
        // returned. Tests call the helper again to change the answer for the same path.
        gateway.route("GET", "/v1/me", [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    void routeModels(std::string body = modelsJSON, int status = 200)
    {
        gateway.route("GET", "/v1/ai/models", [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // Counts requests to exactly this path, whatever their method.
    std::size_t count(const std::string& path) const
    {
        std::size_t n = 0;
        for (const auto& r : gateway.requests())
            n += r.path == path;
        return n;
    }
    // Works because refresh() sets the refreshing flag before it returns; otherwise the wait could
    // end before the work began. A timeout leaves only this helper, as ASSERT returns from the
    // function it stands in, and the test goes on.
    void refreshAndWait()
    {
        store->refresh();
        ASSERT_TRUE(waitUntil([&] { return !store->isRefreshing(); }));
    }

    LoopbackHttpServer gateway;
    FakeWorld world;
    std::shared_ptr<TanuCreditsAccountManager> manager;
    std::unique_ptr<TanuCreditsAccountStore> store;
};

} // namespace

TEST_F(TanuCreditsAccountStoreTest, RefreshPublishesProfileProvidersAndErrors)
{
    EXPECT_EQ(store->healthStatus(), S::disconnected);
    EXPECT_FALSE(store->profile() || store->lastError() || store->lastSyncedAt());
    refreshAndWait();
    EXPECT_EQ(gateway.requestCount(), 0u) << "no token, no request";
    EXPECT_FALSE(store->isSignedIn());
    // A refresh without a token still counts as a sync, so the time is set although nothing was
    // sent.
    EXPECT_TRUE(store->lastSyncedAt());

    ASSERT_TRUE(manager->saveToken("tok"));
    routeProfile();
    routeModels();
    int changes = 0;
    QObject::connect(store.get(), &TanuCreditsAccountStore::changed, [&] { ++changes; });
    refreshAndWait();
    // More than one signal is expected for a single refresh, so listeners can follow its progress
    // and not just its end.
    EXPECT_GT(changes, 1);
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->profile()->email, "a@b.example");
    ASSERT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_EQ(store->healthStatus(), S::healthy);
    EXPECT_EQ(store->currentAppName(), "TanuPDF");

    // A failing model list keeps the last one, silently.
    routeModels("oops", 500);
    refreshAndWait();
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_FALSE(store->lastError());

    // Another failure keeps the account; 401 signs it out but keeps the providers.
    routeProfile("down", 503);
    refreshAndWait();
    EXPECT_TRUE(store->isSignedIn());
    // The text is made of the status and the response body.
    EXPECT_EQ(store->lastError(), "HTTP 503: down");
    const auto synced = store->lastSyncedAt();
    // Moves the clock so that a new sync time would differ from the old one; without this the
    // check that a 401 leaves it alone would prove nothing.
    world.advance(10s);
    routeProfile("{}", 401);
    refreshAndWait();
    EXPECT_FALSE(store->isSignedIn() || store->profile());
    EXPECT_EQ(store->activeAIProviders().size(), 1u);
    EXPECT_EQ(store->lastSyncedAt(), synced);
    EXPECT_EQ(*store->lastError(), TanuCreditsError::unauthorized().localizedDescription());
    EXPECT_TRUE(manager->savedToken()) << "the store does not forget the token on 401";
}

TEST_F(TanuCreditsAccountStoreTest, OneRefreshAtATimeAndStaleRules)
{
    ASSERT_TRUE(manager->saveToken("tok"));
    // The 200 ms pause keeps the first refresh busy while the second call arrives, which must be
    // dropped and not queued.
    gateway.route("GET", "/v1/me", [&](const httplib::Request&, httplib::Response& res) {
        gateway.pause(200ms);
        res.set_content(profileJSON, "application/json");
    });
    routeModels();
    store->refresh();
    store->refresh();
    EXPECT_TRUE(store->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return !store->isRefreshing(); }));
    EXPECT_EQ(count("/v1/me"), 1u);

    store->refreshIfStale(300);
    QCoreApplication::processEvents();
    // The condition is never true, so this simply waits 100 ms and gives an unwanted request time
    // to show up.
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(count("/v1/me"), 1u) << "fresh and in step with the token file";
    // Removes the token without telling the store. It is still signed in while the token is gone,
    // and that mismatch makes it refresh although the last sync is recent.
    manager->clearLocalToken();
    store->refreshIfStale(300);
    ASSERT_TRUE(waitUntil([&] { return !store->isSignedIn(); }));
    EXPECT_EQ(count("/v1/me"), 1u) << "the token went: a refresh without a request";

    ASSERT_TRUE(manager->saveToken("tok"));
    // At 299 of 300 seconds the data is still fresh, so this refresh happens only because a token
    // is back while the store is signed out.
    world.advance(299s);
    store->refreshIfStale(300);
    ASSERT_TRUE(waitUntil([&] { return store->isSignedIn() && !store->isRefreshing(); }));
    EXPECT_EQ(count("/v1/me"), 2u);
    // The limit itself counts as stale: an age of exactly 300 seconds triggers the third request.
    world.advance(300s);
    store->refreshIfStale(300);
    ASSERT_TRUE(waitUntil([&] { return count("/v1/me") == 3u && !store->isRefreshing(); }));
}

TEST_F(TanuCreditsAccountStoreTest, ManualTokenWaitsForARefreshThatReadsIt)
{
    std::optional<bool> result;
    // Nothing is left after trimming, so the callback runs before the call returns, and the result
    // is checked without waiting.
    store->saveManualToken(" \n ", [&](bool ok) { result = ok; });
    EXPECT_EQ(result, false);
    EXPECT_EQ(store->lastError(), "Please paste a valid Tanuforge token.");
    result.reset();
    // A token is sent in a header line, so one with a line break inside is refused and not saved.
    // Only blanks and breaks at the ends are trimmed.
    store->saveManualToken("tok\r\nX-Evil: 1", [&](bool ok) { result = ok; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(manager->savedToken());

    // A refresh with the old token is under way (and ends in 401) when the
    // new one is pasted: the answer must still be read with the new token.
    ASSERT_TRUE(manager->saveToken("old"));
    gateway.route("GET", "/v1/me", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("Authorization") == "Bearer old") {
            gateway.pause(300ms);
            res.status = 401;
            return;
        }
        res.set_content(profileJSON, "application/json");
    });
    routeModels();
    store->refresh();
    // Once the server has this request, the old token has been read and is in use, so the paste
    // below lands in the middle of that refresh.
    ASSERT_TRUE(gateway.waitForRequests(1));
    result.reset();
    // The callback must wait for a second refresh: taking the end of the running one would report
    // the old token's 401 as the answer for the new token.
    store->saveManualToken("  new-token \n", [&](bool ok) { result = ok; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_EQ(manager->savedToken(), "new-token");
}

TEST_F(TanuCreditsAccountStoreTest, BudgetChangesOneAtATime)
{
    ASSERT_TRUE(manager->saveToken("tok"));
    routeProfile();
    routeModels();
    refreshAndWait();
    // The pause keeps the first save open long enough for the second to collide with it. An empty
    // 204 answer counts as success.
    gateway.route("PUT", "/v1/app-budgets", [&](const httplib::Request&, httplib::Response& res) {
        gateway.pause(150ms);
        res.status = 204;
    });
    std::optional<bool> first, second;
    // Without an app name the store uses the program name from the environment, as the request
    // body shows below.
    store->saveAppBudget(std::nullopt, 5, std::nullopt, std::nullopt, [&](bool ok) { first = ok; });
    // Refused on the spot while another save is running: the callback has already reported false
    // when the call returns, and no PUT is sent for it.
    store->saveAppBudget("Other", 5, std::nullopt, std::nullopt, [&](bool ok) { second = ok; });
    EXPECT_EQ(second, false);
    EXPECT_TRUE(store->isSavingBudget());
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_TRUE(*first);
    EXPECT_FALSE(store->isSavingBudget());
    const auto seen = gateway.requests();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const auto& r) { return r.method == "PUT"; }), 1);
    // Index 2 because the first refresh sent two requests, one for the profile and one for the
    // models.
    EXPECT_NE(seen[2].body.find(R"("app":"TanuPDF")"), std::string::npos);
    // Read as soon as the callback has reported, so the refresh has to come before the callback.
    EXPECT_EQ(count("/v1/me"), 2u) << "the save is followed by a refresh";

    std::string target;
    gateway.route("DELETE", "/v1/app-budgets/TanuPDF", [&](const httplib::Request& r, httplib::Response& res) {
        target = r.target;
        res.status = 500;
        res.set_content("nope", "text/plain");
    });
    std::optional<bool> deleted;
    // A name of blanks is treated like a missing one, so the request goes to the program's own
    // budget.
    store->deleteAppBudget("   ", [&](bool ok) { deleted = ok; });
    ASSERT_TRUE(waitUntil([&] { return deleted.has_value(); }));
    EXPECT_FALSE(*deleted);
    EXPECT_EQ(target, "/v1/app-budgets/TanuPDF");
    EXPECT_EQ(store->lastError(), "HTTP 500: nope");
}

TEST_F(TanuCreditsAccountStoreTest, DeviceSignInPollsOnTheInjectedClock)
{
    using namespace std::chrono;
    // Server values are held within limits: a lifetime of 30 s is raised to 60 s, and a poll
    // interval of 1 s to 3 s, with an hour as the most.
    EXPECT_EQ(TanuCreditsAccountStore::deviceDeadline(30), 60s);
    EXPECT_EQ(TanuCreditsAccountStore::devicePollInterval(1), 3s);
    EXPECT_EQ(TanuCreditsAccountStore::devicePollInterval(std::numeric_limits<std::int64_t>::max()), 3600s);
    // Adds 3 s up to a ceiling of 20 s, so 18 s gives 20 s and not 21 s. The ceiling also applies
    // to an interval that was already longer, which is why 25 s becomes shorter.
    EXPECT_EQ(TanuCreditsAccountStore::slowedDown(3s), 6s);
    EXPECT_EQ(TanuCreditsAccountStore::slowedDown(18s), 20s);
    EXPECT_EQ(TanuCreditsAccountStore::slowedDown(25s), 20s);

    const std::string start = R"({"device_code":"dc","user_code":"ABCD-1234","verification_uri":"https://p.example/d",
        "verification_uri_complete":"https://p.example/d?c=ABCD-1234","expires_in":30,"interval":1})";
    gateway.route("POST", "/v1/device/code",
                  [&](const httplib::Request&, httplib::Response& res) { res.set_content(start, "application/json"); });
    std::vector<std::string> answers;
    std::mutex answersLock;
    // Takes the next scripted answer, or "pending" once the list is empty. Pending and denied
    // answers both arrive with status 400, so the store has to tell them apart by the error in the
    // body.
    gateway.route("POST", "/v1/device/token", [&](const httplib::Request&, httplib::Response& res) {
        std::lock_guard guard(answersLock);
        res.status = 400;
        std::string next = answers.empty() ? "authorization_pending" : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        if (next == "approved") {
            res.status = 200;
            res.set_content(R"({"access_token":"device-token"})", "application/json");
        } else {
            res.set_content(R"({"error":")" + next + R"("})", "application/json");
        }
    });

    // Always pending: 20 polls three seconds apart, then the code expires.
    store->startDeviceSignIn();
    EXPECT_TRUE(store->isSigningIn());
    ASSERT_TRUE(waitUntil([&] { return !store->isSigningIn(); }));
    // The raised values give 60 s / 3 s = 20 polls. The recorded sleeps confirm that there is a
    // wait before every poll, the first included.
    EXPECT_EQ(count("/v1/device/token"), 20u);
    EXPECT_EQ(world.sleeps, std::vector<milliseconds>(20, 3s));
    EXPECT_EQ(store->lastError(), "Device approval code expired.");
    EXPECT_FALSE(store->pendingDeviceSignIn());
    ASSERT_FALSE(world.opened.empty());
    // The complete address, which already contains the user code, is preferred to the plain one.
    EXPECT_EQ(world.opened.back(), "https://p.example/d?c=ABCD-1234");

    // Slowed down twice, then denied.
    world.sleeps.clear();
    // The list is refilled only after the previous sign-in has ended, so no poll is using it at
    // this moment.
    answers = {"slow_down", "slow_down", "access_denied"};
    TanuLanguage::setCurrent(TanuLanguage::tr);
    store->startDeviceSignIn();
    ASSERT_TRUE(waitUntil([&] { return !store->isSigningIn(); }));
    // Each slow_down lengthens the following wait by 3 s and the longer interval is kept: 3, then
    // 6, then 9.
    EXPECT_EQ(world.sleeps, (std::vector<milliseconds>{3s, 6s, 9s}));
    EXPECT_EQ(store->lastError(), "Cihaz bağlantısı reddedildi.");
    TanuLanguage::setCurrent(TanuLanguage::en);

    // Approved: the token is stored and read.
    routeProfile();
    routeModels();
    // The profile and model routes are needed because an approved sign-in goes on to read the
    // account. It also has to clear the error text left by the denied attempt.
    answers = {"authorization_pending", "approved"};
    store->startDeviceSignIn();
    ASSERT_TRUE(waitUntil([&] { return !store->isSigningIn(); }));
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_FALSE(store->lastError());
    EXPECT_EQ(manager->savedToken(), "device-token");
    EXPECT_FALSE(store->pendingDeviceSignIn());
}

TEST_F(TanuCreditsAccountStoreTest, BrowserSignInReplacesADeviceSignInAndCompletes)
{
    gateway.route("POST", "/v1/device/code", [&](const httplib::Request&, httplib::Response& res) {
        // The delimiter json is needed because the text contains a closing bracket followed by a
        // quote, which would end a plain raw string early.
        res.set_content(R"json({"device_code":"dc","user_code":"U","verification_uri":"javascript:alert(1)",
            "verification_uri_complete":"file:///etc/passwd","expires_in":600,"interval":5})json",
                        "application/json");
    });
    gateway.route("POST", "/v1/device/token", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 400;
        res.set_content(R"({"error":"authorization_pending"})", "application/json");
    });
    // The device flow waits in real sleeps here, so the browser flow can take over.
    world.ms = 0;
    // With the fake sleeper the 600 s would pass at once in 120 polls. The real one leaves the
    // fake clock standing still, so the code cannot expire while the test goes on.
    store = std::make_unique<TanuCreditsAccountStore>(manager, [&] {
        auto env = world.environment();
        env.sleep = TanuCreditsAccountStore::systemEnvironment().sleep;
        return env;
    }());
    store->startDeviceSignIn();
    ASSERT_TRUE(waitUntil([&] { return store->pendingDeviceSignIn().has_value(); }));
    // Neither address in the answer is a web address, so the store opens the portal's start page
    // and the sign-in stays pending.
    EXPECT_EQ(world.opened.back(), TanuCreditsAccountManager::defaultPortalURL) << "server addresses are checked";

    gateway.route("POST", "/v1/connect/token", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"access_token":"browser-token"})", "application/json");
    });
    routeProfile();
    routeModels();
    store->startOneClickSignIn();
    // Starting the browser flow drops the device flow before the call returns, and its end must
    // not show up as an error.
    EXPECT_FALSE(store->pendingDeviceSignIn());
    EXPECT_FALSE(store->lastError());
    ASSERT_TRUE(waitUntil([&] { return store->pendingConnectURL().has_value(); }));
    const auto url = *store->pendingConnectURL();
    EXPECT_EQ(world.opened.back(), url);
    // rfind with position 0 is a prefix test: the URL has to start with the portal address and
    // this path.
    EXPECT_EQ(url.rfind(std::string(TanuCreditsAccountManager::defaultPortalURL) + "/baglan?", 0), 0u);

    // The test now plays the browser. It reads redirect_uri and state from the opened URL and
    // calls the local address with a code and that same state, as the portal would after approval.
    std::map<std::string, std::string> query;
    auto parsed = tanu::platform::Url::parse(url);
    auto items = tanu::platform::parseQueryItems(parsed->query.value_or(""));
    for (auto& [name, value] : *items)
        query[name] = value.value_or("");
    auto redirect = tanu::platform::Url::parse(query["redirect_uri"]);
    httplib::Client browser("127.0.0.1", *redirect->port);
    auto page = browser.Get(("/?code=c1&state=" + query["state"]).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // The page is answered before the code has been exchanged for a token, so the end of the
    // sign-in needs its own wait.
    ASSERT_TRUE(waitUntil([&] { return !store->isSigningIn(); }));
    EXPECT_TRUE(store->isSignedIn());
    EXPECT_FALSE(store->pendingConnectURL());
    EXPECT_FALSE(store->lastError());

    // Cancelling a waiting browser sign-in leaves no error text.
    store->startOneClickSignIn();
    ASSERT_TRUE(waitUntil([&] { return store->pendingConnectURL().has_value(); }));
    store->cancelPendingSignIn();
    EXPECT_FALSE(store->isSigningIn() || store->pendingConnectURL());
    // Leaves time for the cancelled flow to wind down, since an error it reported late would be
    // missed by an immediate check.
    waitUntil([] { return false; }, 200ms);
    EXPECT_FALSE(store->lastError());
}

TEST_F(TanuCreditsAccountStoreTest, LiveBalanceOnlyWhileSignedIn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    store->applyLiveBillingBalance(1.5, 9);
    EXPECT_FALSE(store->isSignedIn() || store->profile()) << "a late balance never signs the account in";

    ASSERT_TRUE(manager->saveToken("tok"));
    routeProfile();
    routeModels();
    refreshAndWait();
    const auto synced = store->lastSyncedAt();
    // Moves the clock so that a changed sync time can be told from the old one.
    world.advance(5s);
    // Missing, NaN and infinite values are ignored, and an update without one finite number does
    // not count as a sync.
    store->applyLiveBillingBalance(std::nullopt, nan);
    store->applyLiveBillingBalance(std::numeric_limits<double>::infinity(), std::nullopt);
    EXPECT_EQ(store->lastSyncedAt(), synced);
    store->applyLiveBillingBalance(1.5, 9);
    // The amount is converted to micros: 1.5 × 1,000,000 = 1,500,000.
    EXPECT_EQ(store->profile()->availableMicros, 1'500'000);
    EXPECT_TRUE(store->profile()->lowBalance);
    EXPECT_EQ(store->healthStatus(), S::warning);
    EXPECT_NE(store->lastSyncedAt(), synced);
    // A negative balance is accepted, not raised to zero, and makes the status critical.
    store->applyLiveBillingBalance(-2, std::nullopt);
    EXPECT_EQ(store->healthStatus(), S::critical);

    gateway.route("POST", "/v1/logout", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    store->signOut();
    ASSERT_TRUE(waitUntil([&] { return !store->isSignedIn(); }));
    EXPECT_FALSE(manager->savedToken());
    // A balance that arrives after signing out must not bring the account back.
    store->applyLiveBillingBalance(3, std::nullopt);
    EXPECT_FALSE(store->isSignedIn());
    EXPECT_EQ(store->healthStatus(), S::disconnected);
}

TEST_F(TanuCreditsAccountStoreTest, PortalPages)
{
    store->openTopUpPage(TanuLanguage::tr);
    // The pages belong to the portal address, not to the gateway address the manager was given.
    // The path depends on the language.
    EXPECT_EQ(world.opened.back(), std::string(TanuCreditsAccountManager::defaultPortalURL) + "/kredi");
    store->openBudgetsPage(TanuLanguage::en);
    EXPECT_EQ(world.opened.back(), std::string(TanuCreditsAccountManager::defaultPortalURL) + "/en/usage");
    // In this channel the store must open no portal page at all, so the number of opened links
    // stays the same.
    TanuDistributionChannel::setRuntimeOverride(TanuDistributionChannel::appStore);
    const auto opened = world.opened.size();
    store->openBudgetsPage(TanuLanguage::en);
    EXPECT_EQ(world.opened.size(), opened);
    EXPECT_FALSE(store->allowsExternalPortalLinks());
    // The override holds for the whole process and has to be removed, or later tests would run
    // without portal links.
    TanuDistributionChannel::setRuntimeOverride(std::nullopt);
}
