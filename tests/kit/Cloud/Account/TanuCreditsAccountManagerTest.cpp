/*
 * Runs the account manager against a scripted HTTP server on the loopback interface and checks
 * both sides of each exchange: what the manager sends, and what it returns, throws or stores for a
 * given answer. A test queues replies or registers a route, calls the manager, then reads the
 * recorded requests. Tokens are kept in an account file in a temporary directory, and calls that
 * need an account read the token back from there. Browser sign-in blocks until its redirect
 * arrives, so those tests run it on a second thread and play the browser themselves. The
 * environment variable, the preferences and the current language are shared by the whole process,
 * so tests that change them put them back.
 */
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Cloud/Account/TanuCreditsError.h"
#include "kit/Cloud/Account/TanuPKCECrypto.h"

#include "platform/http/HttpError.h"
#include "platform/prefs/Preferences.h"
#include "platform/url/Url.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <map>

using namespace tanu::kit;
using namespace tanu::test;
using tanu::platform::HttpError;
using tanu::platform::Json;
using tanu::platform::JsonError;

namespace {

// Gives each test its own server and a manager pointed at it, signed out until signIn() or a
// sign-in call stores a token.
class TanuCreditsAccountManagerTest : public testing::Test {
  protected:
    void SetUp() override
    {
        ::unsetenv("TANUFORGE_API_URL");
        // Several tests compare page texts, which follow the process-wide language, so each test
        // starts from English.
        TanuLanguage::setCurrent(TanuLanguage::en);
        manager = std::make_unique<TanuCreditsAccountManager>(makeTempDir("acct"), std::nullopt, gateway.url());
    }
    // Stores the token that the header checks expect to see as "Bearer tok-123".
    void signIn() { ASSERT_TRUE(manager->saveToken("tok-123")); }

    // Declared before the manager, so it is destroyed after it and outlives any call the manager
    // still makes.
    LoopbackHttpServer gateway;
    std::unique_ptr<TanuCreditsAccountManager> manager;
};

ScriptedReply reply(int status, std::string body, std::string type = "application/json")
{
    return ScriptedReply{status, std::move(body), std::move(type), {}};
}

// Runs the call and returns the error it throws, so that a test can compare it as a value. If
// nothing is thrown the test is marked as failed, and the returned error merely fills the return
// value; a test that expects signInCancelled therefore still fails. Exceptions of other types pass
// through.
template <typename F> TanuCreditsError creditsErrorOf(F&& f)
{
    try {
        f();
    } catch (const TanuCreditsError& e) {
        return e;
    }
    ADD_FAILURE() << "no TanuCreditsError";
    return TanuCreditsError::signInCancelled();
}

// Turns the query of an address into a map. The address must parse, since the result is used
// unchecked. A name without a value maps to an empty string, and of two equal names the later one
// wins.
std::map<std::string, std::string> queryOf(const std::string& address)
{
    std::map<std::string, std::string> out;
    auto url = tanu::platform::Url::parse(address);
    auto items = tanu::platform::parseQueryItems(url->query.value_or(""));
    for (auto& [name, value] : *items)
        out[name] = value.value_or("");
    return out;
}

} // namespace

TEST_F(TanuCreditsAccountManagerTest, GatewayAddressResolution)
{
    using M = TanuCreditsAccountManager;
    ::setenv("TANUFORGE_API_URL", "https://env.example/", 1);
    // A given address beats the environment, and both are trimmed of surrounding blanks and the
    // closing slash. Paths such as /v1/me can then be appended without a double slash.
    EXPECT_EQ(M::resolvedGatewayURL("  https://over.example/ \n"), "https://over.example");
    EXPECT_EQ(M::resolvedGatewayURL(std::nullopt), "https://env.example");
    ::setenv("TANUFORGE_API_URL", "   ", 1);
    // A blank variable and an empty override count as not given, so the search goes on to the
    // preference and then the default.
    EXPECT_EQ(M::resolvedGatewayURL(std::string("")), M::defaultGatewayURL);
    // The preference is used once the override and the variable give nothing, and all its closing
    // slashes are dropped, not just one. It is removed again below because the standard
    // preferences are shared with other tests.
    tanu::platform::Preferences::standard().set(M::gatewayURLDefaultsKey, Json("https://pref.example//"));
    EXPECT_EQ(M::resolvedGatewayURL(std::nullopt), "https://pref.example");
    tanu::platform::Preferences::standard().remove(M::gatewayURLDefaultsKey);
    ::unsetenv("TANUFORGE_API_URL");

    // Turkish has paths of its own; another language, such as German here, gets the English page.
    EXPECT_EQ(M::topUpURL("https://portal.example/", TanuLanguage::tr), "https://portal.example/kredi");
    EXPECT_EQ(M::topUpURL("https://portal.example", TanuLanguage::de), "https://portal.example/en/credits");
    EXPECT_EQ(M::budgetsURL("https://portal.example", TanuLanguage::tr), "https://portal.example/kullanim");
    EXPECT_EQ(M::budgetsURL("https://portal.example", TanuLanguage::en), "https://portal.example/en/usage");
    // An empty portal yields no budgets address at all, so callers must handle the missing value.
    EXPECT_EQ(M::budgetsURL("", TanuLanguage::en), std::nullopt);
    // What is handed on for opening must be a web address: an empty one or a file address is
    // replaced by the default portal, while a usable one is left unchanged.
    EXPECT_EQ(M::openablePortalAddress(""), M::defaultPortalURL);
    EXPECT_EQ(M::openablePortalAddress("file:///etc/passwd"), M::defaultPortalURL);
    EXPECT_EQ(M::openablePortalAddress("https://portal.example/x"), "https://portal.example/x");
    auto portal = tanu::platform::Url::parse(M::defaultPortalURL);
    ASSERT_TRUE(portal);
    EXPECT_EQ(M::portalHost(), portal->host) << "the portal's host is the one of its address";

    auto header = M::currentAppHeader();
    // The last six characters are the platform name with its leading space, so the check does not
    // depend on the app name or version before it.
    EXPECT_EQ(header.substr(header.size() - 6), " Linux");
    EXPECT_NE(header.find('/'), std::string::npos);
}

TEST_F(TanuCreditsAccountManagerTest, TheBearerTokenNeverTravelsInClear)
{
    signIn();
    // Plain HTTP to another host, a scheme other than HTTP and text that is no address are refused
    // when the call is made, not when the manager is built or the token saved. Plain HTTP to the
    // loopback address is accepted, which is what lets the test server work.
    for (const char* address : {"http://gw.example", "ftp://127.0.0.1", "not an address"}) {
        TanuCreditsAccountManager clear(manager->primaryAccountFile().parent_path(), std::nullopt, address);
        ASSERT_TRUE(clear.saveToken("tok"));
        EXPECT_EQ(creditsErrorOf([&] { clear.fetchProfile(); }).errorCase(), TanuCreditsError::Case::invalidGatewayURL)
            << address;
    }
    ::setenv("TANUFORGE_API_URL", "http://10.1.2.3:8080", 1);
    // No address is passed here, so it comes from the variable. The rule applies to that source as
    // well, and a private network address does not count as loopback.
    TanuCreditsAccountManager fromEnvironment(makeTempDir("env"));
    ASSERT_TRUE(fromEnvironment.saveToken("tok"));
    EXPECT_EQ(creditsErrorOf([&] { fromEnvironment.fetchProfile(); }).errorCase(),
              TanuCreditsError::Case::invalidGatewayURL);
    ::unsetenv("TANUFORGE_API_URL");
    // A token that could break out of its header is never sent.
    EXPECT_EQ(creditsErrorOf([&] { manager->fetchProfile(std::string("a\r\nX-Evil: 1")); }).errorCase(),
              TanuCreditsError::Case::notSignedIn);
    // The bad token was tried on the manager that does point at this server, so a count of zero
    // shows it was refused before a request was made.
    EXPECT_EQ(gateway.requestCount(), 0u);
}

TEST_F(TanuCreditsAccountManagerTest, ProfileCallSendsHeadersAndMapsEveryAnswer)
{
    // Without a stored token the call fails locally, before any connection.
    EXPECT_EQ(creditsErrorOf([&] { manager->fetchProfile(); }), TanuCreditsError::notSignedIn());
    EXPECT_EQ(gateway.requestCount(), 0u);
    signIn();

    gateway.script({reply(200, R"({"email":"a@b.example","available_micros":2500000})")});
    auto profile = manager->fetchProfile();
    EXPECT_EQ(profile.email, "a@b.example");
    EXPECT_DOUBLE_EQ(profile.creditsAvailable(), 2500);
    // The latest recorded request is the one just made, so it has to be read before the next call.
    auto seen = gateway.requests().back();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/v1/me");
    EXPECT_EQ(seen.header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(seen.header("X-Tanuvox-App"), TanuCreditsAccountManager::currentAppHeader());

    // The override is used as given.
    gateway.script({reply(200, "{}")});
    manager->fetchProfile(std::string("other"));
    EXPECT_EQ(gateway.requests().back().header("Authorization"), "Bearer other");

    struct Case {
        ScriptedReply reply;
        TanuCreditsError error;
        const char* tr;
    };
    // A 401 has its own error and its body is ignored. Other failures keep the status and use the
    // body as the message. A body that is not valid UTF-8 becomes an empty message, which leaves
    // "HTTP 404: " with nothing after it.
    const Case cases[] = {
        {reply(401, R"({"error":"expired"})"), TanuCreditsError::unauthorized(),
         "Tanuforge oturumunuzun süresi doldu. Lütfen tanuforge.com hesabınızı yeniden bağlayın."},
        {reply(500, "database down", "text/plain"), TanuCreditsError::serverError(500, "database down"),
         "HTTP 500: database down"},
        {reply(404, "\xff\xfe", "text/plain"), TanuCreditsError::serverError(404, ""), "HTTP 404: "},
    };
    for (const auto& c : cases) {
        gateway.script({c.reply});
        auto error = creditsErrorOf([&] { manager->fetchProfile(); });
        EXPECT_EQ(error, c.error);
        // The language is passed in, so the Turkish text appears although the current language is
        // English.
        EXPECT_EQ(error.errorDescription(TanuLanguage::tr, TanuDistributionChannel::directWeb), c.tr);
    }
    // A 200 answer that cannot be decoded is not turned into an account error; the decoder's own
    // exception reaches the caller. Callers must be ready for both types.
    gateway.script({reply(200, "not json")});
    EXPECT_THROW(manager->fetchProfile(), JsonError);
    gateway.script({reply(200, R"({"available_micros":"lots"})")});
    EXPECT_THROW(manager->fetchProfile(), JsonError);

    // No HTTP answer at all: the transport error passes up unchanged.
    TanuCreditsAccountManager gone(manager->primaryAccountFile().parent_path(), std::nullopt, "http://127.0.0.1:1");
    // The token is needed to get as far as connecting; without it the call would stop at
    // notSignedIn. The test expects nothing to listen on port 1.
    ASSERT_TRUE(gone.saveToken("tok"));
    EXPECT_THROW(gone.fetchProfile(), HttpError);
}

TEST_F(TanuCreditsAccountManagerTest, BudgetSaveBodiesAndAnswers)
{
    // The app name is blank too, so this also fixes the order of checks: the token comes first,
    // then the name.
    EXPECT_EQ(creditsErrorOf([&] { manager->deleteAppBudget("  "); }), TanuCreditsError::notSignedIn());
    signIn();
    // A blank name is reported as a 400 in the same form as a gateway answer, but made locally, as
    // the request count below shows.
    EXPECT_EQ(creditsErrorOf([&] { manager->saveAppBudget(" \n", 5, std::nullopt, std::nullopt); }),
              TanuCreditsError::serverError(400, "Missing app identifier."));
    EXPECT_EQ(gateway.requestCount(), 0u);

    const char* budget = R"({"app":"TanuPDF","daily_limit_credits":5})";
    struct Case {
        std::optional<double> daily, monthly, threshold;
        ScriptedReply reply;
        const char* body;
        bool hasResult;
    };
    // Both limits are written in every body, and a limit of 0 goes out as null. The threshold
    // differs: absent, its key is left out, while -1 is sent as null. The answer may be the budget
    // itself or wrapped in "budget" or "app_budget". A 204, a list, or a "budget" that does not
    // decode gives no result and no error; in that case a valid "app_budget" beside it is not
    // used.
    const Case cases[] = {
        {0, std::nullopt, std::nullopt, reply(204, ""),
         R"({"app":"TanuPDF","daily_limit_credits":null,"monthly_limit_credits":null})", false},
        {5, 30, -1, reply(200, budget),
         R"({"app":"TanuPDF","daily_limit_credits":5,"low_balance_threshold_credits":null,"monthly_limit_credits":30})",
         true},
        {5, std::nullopt, 50, reply(200, std::string(R"({"budget":)") + budget + "}"),
         R"({"app":"TanuPDF","daily_limit_credits":5,"low_balance_threshold_credits":50,"monthly_limit_credits":null})",
         true},
        {5, std::nullopt, std::nullopt, reply(200, std::string(R"({"app_budget":)") + budget + "}"), nullptr, true},
        {5, std::nullopt, std::nullopt, reply(200, std::string(R"({"budget":{"x":1},"app_budget":)") + budget + "}"),
         nullptr, false},
        {5, std::nullopt, std::nullopt, reply(200, "[]"), nullptr, false},
    };
    for (const auto& c : cases) {
        gateway.script({c.reply});
        // The blanks around the name must be gone in the body and are part of what each case
        // checks.
        auto result = manager->saveAppBudget(" TanuPDF ", c.daily, c.monthly, c.threshold);
        auto seen = gateway.requests().back();
        EXPECT_EQ(seen.method, "PUT");
        EXPECT_EQ(seen.path, "/v1/app-budgets");
        EXPECT_EQ(seen.header("Content-Type"), "application/json");
        if (c.body) {
            // Parsing and dumping again removes differences in spacing, so the bodies are compared
            // by content. The expected texts list their keys in alphabetical order to match the
            // dump.
            EXPECT_EQ(Json::parse(seen.body).dump(), c.body);
        }
        ASSERT_EQ(result.has_value(), c.hasResult) << c.reply.body;
        if (result) {
            EXPECT_EQ(result->dailyLimitCredits, 5);
        }
    }
    gateway.script({reply(403, "over the limit")});
    EXPECT_EQ(creditsErrorOf([&] { manager->saveAppBudget("TanuPDF", 1, 1, 1); }),
              TanuCreditsError::serverError(403, "over the limit"));
}

TEST_F(TanuCreditsAccountManagerTest, BudgetDeleteEncodesTheAppAsOnePathSegment)
{
    signIn();
    std::string target;
    // The route is matched against the decoded path, while target holds the path as it was sent.
    // Without encoding, the slash would split the name into two segments and the question mark
    // would start a query.
    gateway.route("DELETE", "/v1/app-budgets/My App/2?#", [&](const httplib::Request& r, httplib::Response& res) {
        target = r.target;
        res.status = 204;
    });
    manager->deleteAppBudget(" My App/2?# ");
    // The outer blanks are trimmed first, then the inner space becomes %20, the slash %2F, the
    // question mark %3F and the hash %23.
    EXPECT_EQ(target, "/v1/app-budgets/My%20App%2F2%3F%23");
    EXPECT_EQ(gateway.requests().back().header("Authorization"), "Bearer tok-123");
}

TEST_F(TanuCreditsAccountManagerTest, ModelListAndSignOut)
{
    signIn();
    gateway.script(
        {reply(200, R"({"credit_unit_micros":1000,"aliases":["fast"],"providers":[{"id":"openai","name":"OpenAI",
        "description":"d","status":"active","price_multiplier":1.5,"hold_usd":0.02,"models":["gpt-4o-mini"]}]})")});
    auto list = manager->fetchAvailableAIProviders();
    EXPECT_EQ(gateway.requests().back().path, "/v1/ai/models");
    ASSERT_EQ(list.providers.size(), 1u);
    EXPECT_DOUBLE_EQ(list.providers[0].holdUSD, 0.02);

    // The local token must go even when the gateway fails the logout, or the user could not sign
    // out during an outage. The request still carries the token, so it has to be read before it is
    // deleted.
    gateway.script({reply(500, "gone")});
    manager->signOut();
    auto seen = gateway.requests().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/v1/logout");
    EXPECT_EQ(seen.header("Authorization"), "Bearer tok-123");
    EXPECT_FALSE(manager->savedToken());
    // A second sign-out finds no token and so makes no request.
    const auto count = gateway.requestCount();
    manager->signOut();
    EXPECT_EQ(gateway.requestCount(), count);

    // The same holds when there is no HTTP answer at all: the transport error is swallowed and the
    // token is removed.
    TanuCreditsAccountManager unreachable(makeTempDir("gone"), std::nullopt, "http://127.0.0.1:1");
    ASSERT_TRUE(unreachable.saveToken("t"));
    unreachable.signOut();
    EXPECT_FALSE(unreachable.savedToken());
}

TEST_F(TanuCreditsAccountManagerTest, DeviceSignInCalls)
{
    gateway.script(
        {reply(200, R"({"device_code":"dc-1","user_code":"WXYZ-1234","verification_uri":"https://p.example/device",
        "verification_uri_complete":"https://p.example/device?code=WXYZ-1234","expires_in":600,"interval":5})")});
    // The given name is sent with the platform appended, "TanuPDF Linux". There is no account yet,
    // so the two headers checked below must read as empty.
    auto start = manager->startDeviceSignIn("TanuPDF");
    EXPECT_EQ(start.userCode, "WXYZ-1234");
    auto seen = gateway.requests().back();
    EXPECT_EQ(seen.path, "/v1/device/code");
    EXPECT_EQ(Json::parse(seen.body).dump(), R"({"client":"TanuPDF Linux"})");
    EXPECT_EQ(seen.header("Authorization"), "");
    EXPECT_EQ(seen.header("X-Tanuvox-App"), "");

    // The answer lacks verification_uri_complete, and a sign-in that could not be completed is
    // refused at the start.
    gateway.script(
        {reply(200, R"({"device_code":"dc","user_code":"u","verification_uri":"v","expires_in":1,"interval":1})")});
    EXPECT_THROW(manager->startDeviceSignIn("TanuPDF"), JsonError);
    gateway.script({reply(503, "busy")});
    EXPECT_EQ(creditsErrorOf([&] { manager->startDeviceSignIn("TanuPDF"); }),
              TanuCreditsError::serverError(503, "busy"));

    using R = TanuDevicePollResult;
    struct Case {
        ScriptedReply reply;
        std::optional<R> result; // none: serverError with the status and body
    };
    // The word in the error member decides the result, and two words, expired_token and
    // invalid_grant, both mean expired. An unknown word or a body that is not JSON is an error. So
    // is a 200 whose token is empty or contains a line break, since such a token could not be put
    // in a header. The approved case comes last because it stores its token, which is checked
    // after the loop.
    const Case cases[] = {
        {reply(400, R"({"error":"authorization_pending"})"), R::pending()},
        {reply(400, R"({"error":"slow_down"})"), R::slowDown()},
        {reply(403, R"({"error":"access_denied"})"), R::denied()},
        {reply(400, R"({"error":"expired_token"})"), R::expired()},
        {reply(400, R"({"error":"invalid_grant"})"), R::expired()},
        {reply(200, R"({"access_token":""})"), std::nullopt},
        {reply(200, R"({"access_token":"bad\ntoken"})"), std::nullopt},
        {reply(400, R"({"error":"teapot"})"), std::nullopt},
        {reply(502, "<html>bad gateway</html>", "text/html"), std::nullopt},
        {reply(200, R"({"access_token":"device-token"})"), R::approved("device-token")},
    };
    for (const auto& c : cases) {
        gateway.script({c.reply});
        if (c.result) {
            EXPECT_EQ(manager->pollDeviceSignIn("dc-1"), *c.result) << c.reply.body;
        } else {
            // The error keeps the raw status and body, so a 200 can appear in it as well.
            EXPECT_EQ(creditsErrorOf([&] { manager->pollDeviceSignIn("dc-1"); }),
                      TanuCreditsError::serverError(c.reply.status, c.reply.body));
        }
        EXPECT_EQ(Json::parse(gateway.requests().back().body).dump(), R"({"device_code":"dc-1"})");
    }
    // Polling stores the token itself; the caller has nothing left to save.
    EXPECT_EQ(manager->savedToken(), "device-token");
}

TEST_F(TanuCreditsAccountManagerTest, ConnectCodeExchange)
{
    // The replies are queued and used up in order, one for each of the three exchanges below.
    gateway.script({reply(200, "plain text"), reply(400, R"({"error":"invalid_grant"})"),
                    reply(200, R"({"access_token":"conn-tok"})")});
    EXPECT_EQ(creditsErrorOf([&] { manager->redeemConnectCode("c", "v"); }),
              TanuCreditsError::serverError(200, "plain text"));
    EXPECT_EQ(creditsErrorOf([&] { manager->redeemConnectCode("c", "v"); }),
              TanuCreditsError::serverError(400, R"({"error":"invalid_grant"})"));
    // Neither failed exchange may leave anything behind in the account file.
    EXPECT_FALSE(manager->savedToken());
    EXPECT_EQ(manager->redeemConnectCode("c", "v"), "conn-tok");
    EXPECT_EQ(manager->savedToken(), "conn-tok");
    EXPECT_EQ(Json::parse(gateway.requests().back().body).dump(), R"({"code":"c","code_verifier":"v"})");

    // A token the file cannot take is reported, not passed off as a sign-in.
    ::chmod(manager->primaryAccountFile().c_str(), 0600);
    // A directory in the file's place makes the save fail while the exchange itself succeeds,
    // which separates a storage failure from a gateway one.
    std::filesystem::remove(manager->primaryAccountFile());
    std::filesystem::create_directory(manager->primaryAccountFile());
    gateway.script({reply(200, R"({"access_token":"lost"})")});
    EXPECT_EQ(creditsErrorOf([&] { manager->redeemConnectCode("c", "v"); }).errorCase(),
              TanuCreditsError::Case::signInFailed);
}

TEST_F(TanuCreditsAccountManagerTest, BrowserSignInEndToEnd)
{
    // Filled by the server's thread during the exchange. It is read after signIn.get() has
    // returned, when that exchange is over.
    std::string exchanged;
    gateway.route("POST", "/v1/connect/token", [&](const httplib::Request& r, httplib::Response& res) {
        exchanged = r.body;
        res.set_content(R"({"access_token":"browser-token"})", "application/json");
    });
    // The callback hands the address from the sign-in thread to this one. The sign-in call does
    // not return until the redirect has been handled, so on a single thread the test would wait
    // for itself.
    std::promise<std::string> address;
    auto signIn = std::async(std::launch::async, [&] {
        return manager->startOneClickSignIn("https://portal.example/", 30, false, false,
                                            [&](const std::string& url) { address.set_value(url); });
    });
    const auto url = address.get_future().get();
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    // The portal's closing slash must be gone, and the redirect leads back to a port on this
    // computer.
    EXPECT_EQ(url.rfind("https://portal.example/baglan?redirect_uri=http://127.0.0.1:", 0), 0u) << url;
    auto query = queryOf(url);
    EXPECT_EQ(query["code_challenge_method"], "S256");
    EXPECT_EQ(query["client"], TanuCreditsAccountManager::currentAppHeader());
    EXPECT_EQ(query["state"].size(), 22u);
    auto redirect = tanu::platform::Url::parse(query["redirect_uri"]);
    ASSERT_TRUE(redirect && redirect->port);

    httplib::Client browser("127.0.0.1", *redirect->port);
    // A redirect with the wrong state is turned away with 400 but does not end the wait. Otherwise
    // any local page could break off a sign-in, and the real redirect below would find nobody
    // listening.
    auto forged = browser.Get("/?code=stolen&state=guess");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 400);
    // The state from the address is sent back unchanged, as the portal would do; that ties the
    // redirect to this sign-in.
    auto page = browser.Get(("/?code=the-code&state=" + query["state"]).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("✓ Tanuforge Account Connected"), std::string::npos);
    EXPECT_NE(page->body.find("#3ee6a8"), std::string::npos);
    // The result can be awaited here because the page has been answered; get() would also rethrow
    // an error from the other thread.
    EXPECT_EQ(signIn.get(), "browser-token");
    EXPECT_EQ(manager->savedToken(), "browser-token");
    auto sent = Json::parse(exchanged);
    EXPECT_EQ(sent["code"].asString(), "the-code");
    // The address carries the hash and the exchange carries the text it was made from. The two
    // must match, or the gateway could not tell that both came from the same sign-in.
    EXPECT_EQ(TanuPKCECrypto::sha256Base64URL(sent["code_verifier"].asString()), query["code_challenge"]);
}

TEST_F(TanuCreditsAccountManagerTest, BrowserSignInFailures)
{
    // The gateway refuses the code, and both sides must learn of it: the browser from the page,
    // the caller from the exception.
    gateway.route("POST", "/v1/connect/token", [](const httplib::Request&, httplib::Response& res) {
        res.status = 400;
        res.set_content("code used", "text/plain");
    });
    std::promise<std::string> address;
    auto signIn = std::async(std::launch::async, [&] {
        return manager->startOneClickSignIn("https://portal.example", 30, false, false,
                                            [&](const std::string& url) { address.set_value(url); });
    });
    auto query = queryOf(address.get_future().get());
    auto redirect = tanu::platform::Url::parse(query["redirect_uri"]);
    httplib::Client browser("127.0.0.1", *redirect->port);
    auto page = browser.Get(("/?code=c&state=" + query["state"]).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 400);
    EXPECT_NE(page->body.find("Connection code expired or invalid"), std::string::npos);
    try {
        // An exception thrown on the sign-in thread is kept in the future and thrown again here.
        signIn.get();
        ADD_FAILURE() << "the sign-in succeeded";
    } catch (const TanuCreditsError& e) {
        EXPECT_EQ(e, TanuCreditsError::serverError(400, "code used"));
    }

    // Approved, but the token cannot be stored here: the browser is told so.
    gateway.route("POST", "/v1/connect/token", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"access_token":"unstorable"})", "application/json");
    });
    // From here on the account file's path is a directory, so the exchange succeeds and saving the
    // token fails.
    std::filesystem::remove(manager->primaryAccountFile());
    std::filesystem::create_directories(manager->primaryAccountFile());
    // The page is written in the current language, so it is set before the sign-in starts. Each
    // round needs a new promise, because a promise can be fulfilled once.
    for (auto language : {TanuLanguage::en, TanuLanguage::tr}) {
        TanuLanguage::setCurrent(language);
        std::promise<std::string> unstorableAddress;
        auto unstorable = std::async(std::launch::async, [&] {
            return manager->startOneClickSignIn("https://portal.example", 30, false, false,
                                                [&](const std::string& url) { unstorableAddress.set_value(url); });
        });
        auto q = queryOf(unstorableAddress.get_future().get());
        httplib::Client here("127.0.0.1", *tanu::platform::Url::parse(q["redirect_uri"])->port);
        auto answer = here.Get(("/?code=c&state=" + q["state"]).c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 500);
        EXPECT_NE(answer->body.find(language == TanuLanguage::en ? "Sign-in could not be completed on this computer"
                                                                 : "Oturum açma bu bilgisayarda tamamlanamadı"),
                  std::string::npos)
            << answer->body;
        // The code was good, so the page must not blame it; a user told so would retry with a new
        // code and fail the same way.
        EXPECT_EQ(answer->body.find(language == TanuLanguage::en ? "Connection code expired or invalid"
                                                                 : "Bağlantı kodu geçersiz"),
                  std::string::npos);
        EXPECT_EQ(creditsErrorOf([&] { unstorable.get(); }).errorCase(), TanuCreditsError::Case::signInFailed);
    }
    // The texts of later steps and tests depend on this process-wide setting.
    TanuLanguage::setCurrent(TanuLanguage::en);

    // Stopping the caller ends the wait at once.
    std::stop_source stop;
    // Fulfilled when the address is handed out. The stop is requested after that, so it meets a
    // sign-in already under way rather than one that has not begun.
    std::promise<void> ready;
    auto cancelled = std::async(std::launch::async, [&] {
        return manager->startOneClickSignIn(
            "https://portal.example", 30, false, false, [&](const std::string&) { ready.set_value(); },
            stop.get_token());
    });
    ready.get_future().get();
    stop.request_stop();
    // The error tells a stop by the caller apart from a failed sign-in.
    EXPECT_EQ(creditsErrorOf([&] { cancelled.get(); }), TanuCreditsError::signInCancelled());
    // No portal address can be built from an empty string, so the call fails by itself; no
    // callback or second thread is needed.
    EXPECT_EQ(creditsErrorOf([&] { manager->startOneClickSignIn("", 1, false, false); }),
              TanuCreditsError::invalidGatewayURL());
}
