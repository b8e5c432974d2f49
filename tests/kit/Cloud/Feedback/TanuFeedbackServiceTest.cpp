/*
 * Exercises feedback submission from input checks to the receipt, along with the helpers that
 * build its fields, addresses, names and screenshots. Network tests script replies on a loopback
 * server, submit through the real client, then inspect the recorded request and the returned
 * receipt or thrown error. Language, environment variables and preferences are process-wide state,
 * so tests that change them must undo it before the next one runs. The remaining tests call the
 * helpers directly with small tables of input and expected output.
 */
#include "kit/Cloud/Feedback/TanuFeedbackService.h"
#include "platform/bundle/Bundle.h"
#include "platform/prefs/Preferences.h"
#include "platform/workspace/Workspace.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace tanu::kit;
using tanu::platform::Bytes;
using tanu::platform::Preferences;
using tanu::test::LoopbackHttpServer;

namespace {

// The first value is what the expected form fields and page addresses carry; the second appears in
// none of them.
const TanuAppVersion version{"1.4.0", "106"};

// The destructor goes back to English, not to the language set before, so an outer scope would
// lose its language when a nested one ends.
struct LanguageScope {
    explicit LanguageScope(TanuLanguage language) { TanuLanguage::setCurrent(language); }
    ~LanguageScope() { TanuLanguage::setCurrent(TanuLanguage::en); }
};

// An empty optional removes the variable for the scope's lifetime. The destructor unsets it too
// and does not bring back an earlier value. The name is held as a bare pointer, so it must outlive
// the scope.
struct EnvironmentScope {
    EnvironmentScope(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvironmentScope() { unsetenv(name_); }
    const char* name_;
};

// Bytes arrive as a std::string, so a caller with a zero byte in the data must build that string
// with an explicit length.
TanuFeedbackScreenshot screenshot(std::string name, std::string mime, std::string bytes)
{
    TanuFeedbackScreenshot shot;
    shot.filename = std::move(name);
    shot.mimeType = std::move(mime);
    shot.data = Bytes(bytes.begin(), bytes.end());
    return shot;
}

// The defaults pass validation, so a test changes just the part it cares about. The validation
// table fills this struct by position, which makes the member order matter.
struct Note {
    std::string email = "ada@example.org";
    std::string message = "The export button does nothing.";
    std::vector<TanuFeedbackScreenshot> screenshots;
};

TanuFeedbackReceipt send(const LoopbackHttpServer& server, const Note& note, TanuLanguage language = TanuLanguage::en)
{
    return TanuFeedbackService::submit("TanuPDF", version, TanuFeedbackKind::bug, note.email, "", "", note.message,
                                       note.screenshots, language, server.url("/"));
}

// Turns the outcome into a value: nullopt means the submission succeeded. Other exception types
// are not caught and will fail the calling test.
std::optional<TanuFeedbackError> failure(const LoopbackHttpServer& server, const Note& note)
{
    try {
        send(server, note);
    } catch (const TanuFeedbackError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST(TanuFeedbackServiceTest, UploadsTheExactMultipartBody)
{
    LoopbackHttpServer server;
    // The reply has to be scripted before submit is called, since submit waits for the answer. A
    // count of 2 and a custom message show that the receipt comes from the reply.
    server.script(
        {{201, R"({"reference_code":"FB-1234","attachments_count":2,"message":"Got it"})", "application/json", {}}});
    // The length of 10 is needed because the PNG bytes contain a zero, where construction from a
    // plain literal would stop. The file names contain quotes and a line break to test header
    // cleaning.
    std::vector<TanuFeedbackScreenshot> shots = {
        screenshot("shot \"one\".png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\x01", 10)),
        screenshot("line\r\nbreak.jpg", "image/jpeg", "\xff\xd8\xff\xe0 jpeg"),
    };
    // Email and message are padded to show trimming. The subject " ok " is too short once trimmed,
    // so the default subject is expected, and the empty name should produce no part at all. The
    // slash ending the base path must not be doubled in the request path.
    const auto receipt =
        TanuFeedbackService::submit("TanuPDF", version, TanuFeedbackKind::bug, "  ada@example.org\n", "", " ok ",
                                    "  Export crashes on page 3.  ", shots, TanuLanguage::en, server.url("/base/"));
    EXPECT_EQ(receipt, (TanuFeedbackReceipt{"FB-1234", 2, "Got it"}));

    ASSERT_EQ(server.requestCount(), 1u);
    const auto seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/base/api/v1/feedback");
    EXPECT_EQ(seen.header("Accept"), "application/json");
    EXPECT_EQ(seen.header("User-Agent"), "Tanuforge/TanuPDF TanuKit");
    const std::string contentType = seen.header("Content-Type");
    const std::string prefix = "multipart/form-data; boundary=TanuFeedback-";
    // A fatal check, because the substr below needs the prefix to be present.
    ASSERT_EQ(contentType.rfind(prefix, 0), 0u) << contentType;
    const std::string uuid = contentType.substr(prefix.size());
    ASSERT_EQ(uuid.size(), 36u);
    // The 36 characters are a UUID with its hyphens, and its hex letters are expected in upper
    // case.
    EXPECT_EQ(uuid.find_first_of("abcdef"), std::string::npos);
    const std::string boundary = "TanuFeedback-" + uuid;

    // Rebuilds one text part around the boundary taken from the request, which cannot be known
    // before the request is sent.
    auto part = [&](const std::string& name, const std::string& value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    };
    // Text fields come first in a fixed order, then the screenshots, then the closing boundary.
    // Quotes and line breaks are gone from the file names, since a quote would end the filename
    // value and a line break would end the header. The image bytes must arrive unchanged,
    // including the zero byte.
    const std::string expected =
        part("type", "bug") + part("program_slug", "tanupdf") + part("program_name", "TanuPDF") +
        part("email", "ada@example.org") + part("subject", "TanuPDF — Bug Report") +
        part("message", "Export crashes on page 3.") + part("app_version", "1.4.0") +
        part("os_info", TanuFeedbackService::currentOSDescription()) + part("locale", "en") +
        part("source", "desktop_app") + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"shot one.png\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        std::string("\x89PNG\r\n\x1a\n\0\x01", 10) + "\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"linebreak.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n\xff\xd8\xff\xe0 jpeg\r\n--" +
        boundary + "--\r\n";
    EXPECT_EQ(seen.body, expected);
}

TEST(TanuFeedbackServiceTest, FormFieldsFollowTheSubjectSlugAndOmissionRules)
{
    const auto fields = TanuFeedbackService::formFields("!!!", TanuAppVersion{"", "7"}, TanuFeedbackKind::newApp,
                                                        "a@b.cd", " Ada ", "Hi", "message", TanuLanguage::tr);
    // Empty values still take a place in this list, so the indexes below stay fixed;
    // buildMultipartBody is the step that drops them.
    ASSERT_EQ(fields.size(), 11u);
    // The name "!!!" has no letters or digits to form a slug, so for this kind the field reads
    // new_app.
    EXPECT_EQ(fields[1], (TanuFeedbackService::Field{"program_slug", "new_app"}));
    EXPECT_EQ(fields[4].second, "Ada");
    // "Hi" has two characters, one short of what is kept, so the subject is built from the program
    // name and the Turkish title of the kind.
    EXPECT_EQ(fields[5].second, "!!! — Yeni Program Fikri");
    // A missing version stays empty; the second value "7" does not take its place.
    EXPECT_EQ(fields[7], (TanuFeedbackService::Field{"app_version", ""}));
    EXPECT_EQ(fields[9].second, "tr");

    // A subject of three user-perceived characters is kept, even when made of combining sequences.
    const auto kept = TanuFeedbackService::formFields("X", version, TanuFeedbackKind::bug, "", "",
                                                      "e\u0301e\u0301e\u0301", "", TanuLanguage::en);
    EXPECT_EQ(kept[5].second, "e\u0301e\u0301e\u0301");

    // Empty values leave their parts out; the others keep their order; no screenshots: closing line follows.
    const auto body = TanuFeedbackService::buildMultipartBody("B", {{"a", "1"}, {"b", ""}, {"c", "3"}}, {});
    EXPECT_EQ(tanu::platform::toString(body),
              "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"c\"\r\n\r\n3\r\n--B--\r\n");
}

TEST(TanuFeedbackServiceTest, ValidatesInOrderBeforeSendingAnything)
{
    LoopbackHttpServer server;
    using C = TanuFeedbackError::Case;
    // Taking the length from the service's own constant keeps the boundary cases exact if the
    // limit changes.
    const std::string limit(TanuFeedbackService::maxScreenshotBytes, 'x');
    // Returns count copies of one screenshot with the given size, so number and size can break
    // their limits separately or together.
    auto shots = [&](int count, std::size_t bytes) {
        return std::vector<TanuFeedbackScreenshot>(count, screenshot("a.png", "image/png", std::string(bytes, 'x')));
    };
    struct Case {
        std::string name;
        Note note;
        std::optional<C> error;
    };
    const std::vector<Case> cases = {
        {"four-character address", {"a@b.", "0123456789", {}}, C::invalidEmail},
        {"spaces do not count", {"  a@b.  ", "0123456789", {}}, C::invalidEmail},
        {"no dot", {"ada@example", "0123456789", {}}, C::invalidEmail},
        {"address before message", {"", "short", {}}, C::invalidEmail},
        {"nine characters", {"a@b.c", " 012345678 ", {}}, C::messageTooShort},
        {"nine graphemes, many bytes", {"a@b.c", "ğğğğğğğğ🇹🇷", {}}, C::messageTooShort},
        {"message before count", {"a@b.c", "short", shots(6, 1)}, C::messageTooShort},
        {"six screenshots", {"a@b.c", "0123456789", shots(6, 1)}, C::tooManyScreenshots},
        {"count before size", {"a@b.c", "0123456789", shots(6, limit.size() + 1)}, C::tooManyScreenshots},
        {"one byte over", {"a@b.c", "0123456789", shots(1, limit.size() + 1)}, C::screenshotTooLarge},
        {"exactly the limit, five of them", {"a@b.c", "0123456789", shots(5, limit.size())}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = server.requestCount();
        // A reply is queued just for the row that should get through; one queued for a refused row
        // would be left over for a later request.
        if (!c.error) {
            server.script({{201, "", "application/json", {}}});
        }
        const auto error = failure(server, c.note);
        EXPECT_EQ(error ? std::optional<C>(error->errorCase()) : std::nullopt, c.error);
        // Refused input must leave the request count as it was, which proves that validation
        // happens before any network traffic.
        EXPECT_EQ(server.requestCount(), before + (c.error ? 0 : 1));
    }
    // The last row is the one that is sent, so the newest request holds five full-size screenshots
    // plus the multipart framing and must be larger than their sum.
    EXPECT_EQ(server.requests().back().body.size() > 5 * limit.size(), true);

    EXPECT_EQ(TanuFeedbackError::tooManyScreenshots(5).localizedDescription(), "You can attach up to 5 screenshots.");
    EXPECT_EQ(TanuFeedbackError::screenshotTooLarge(5).localizedDescription(),
              "Each screenshot must be smaller than 5 MB.");
    EXPECT_EQ(TanuFeedbackError::messageTooShort().localizedDescription(),
              "Please write a bit more detail (at least 10 characters).");
    // The scope lasts to the end of the test, so the checks below read Turkish texts. Descriptions
    // follow the language current when they are requested.
    LanguageScope turkish(TanuLanguage::tr);
    EXPECT_EQ(TanuFeedbackError::tooManyScreenshots(5).localizedDescription(),
              "En fazla 5 ekran görüntüsü ekleyebilirsiniz.");
    EXPECT_EQ(TanuFeedbackError::invalidEmail().localizedDescription(), "Lütfen geçerli bir e-posta adresi girin.");
}

TEST(TanuFeedbackServiceTest, EachReplyGivesTheReceiptOrTheError)
{
    LoopbackHttpServer server;
    // A row has either a receipt or an error text; the other stays empty.
    struct Case {
        std::string name;
        int status;
        std::string body;
        TanuLanguage language;
        std::optional<TanuFeedbackReceipt> receipt;
        std::string error; // description in the current language
    };
    // Fields fall back one by one: the string "3" is not taken as a number, so the count becomes
    // 1, while a message that is present but empty is kept. A success status with an empty or
    // non-object body still yields a full receipt. For a failure, the server's own message is
    // shown untranslated, and without a usable one the text is the HTTP status.
    const std::vector<Case> cases = {
        {"201 empty, English", 201, "", TanuLanguage::en,
         TanuFeedbackReceipt{"TANU-FB-OK", 1, "Thank you! Your feedback has been received."}, ""},
        {"201 empty, Turkish", 201, "", TanuLanguage::tr,
         TanuFeedbackReceipt{"TANU-FB-OK", 1, "Teşekkürler! Geri bildiriminiz bize ulaştı."}, ""},
        {"201 partial fields", 201, R"({"reference_code":"R-9","attachments_count":"3","message":""})",
         TanuLanguage::en, TanuFeedbackReceipt{"R-9", 1, ""}, ""},
        {"200 not an object", 200, "[1,2]", TanuLanguage::en,
         TanuFeedbackReceipt{"TANU-FB-OK", 1, "Thank you! Your feedback has been received."}, ""},
        {"422 with message", 422, R"({"message":"Invalid type"})", TanuLanguage::tr, std::nullopt, "Invalid type"},
        {"422 empty message", 422, R"({"message":""})", TanuLanguage::en, std::nullopt, "HTTP 422"},
        {"500 HTML", 500, "<html>oops</html>", TanuLanguage::tr, std::nullopt, "HTTP 500"},
    };
    Note note;
    // One screenshot is attached, which agrees with the count of 1 in the fallback receipts.
    note.screenshots = {screenshot("a.png", "image/png", "png")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The error text is read inside this scope, so it must cover the checks in the catch block
        // as well as the call.
        LanguageScope scope(c.language);
        server.script({{c.status, c.body, "application/json", {}}});
        try {
            const auto receipt = send(server, note, c.language);
            // Also catches a receipt returned for an error row, because the expected value is then
            // nullopt and the comparison fails.
            EXPECT_EQ(std::optional<TanuFeedbackReceipt>(receipt), c.receipt);
        } catch (const TanuFeedbackError& error) {
            // Fails if a row that promised a receipt threw instead.
            EXPECT_FALSE(c.receipt.has_value());
            EXPECT_EQ(error.errorCase(), TanuFeedbackError::Case::serverRejected);
            EXPECT_EQ(error.localizedDescription(), c.error);
        }
    }
}

TEST(TanuFeedbackServiceTest, ANetworkFailureNamesTheHostActuallyUsed)
{
    // Held in an optional so the server can be destroyed mid-test while its address, copied out
    // first, is still used.
    std::optional<LoopbackHttpServer> server;
    server.emplace();
    const std::string base = server->url("");
    server.reset(); // nobody listens there any more

    // Supplies an address and message that pass validation, so the failure comes from the
    // connection.
    Note note;
    std::optional<TanuFeedbackError> error;
    try {
        TanuFeedbackService::submit("TanuPDF", version, TanuFeedbackKind::bug, note.email, "", "", note.message, {},
                                    TanuLanguage::en, base);
    } catch (const TanuFeedbackError& caught) {
        error = caught;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCase(), TanuFeedbackError::Case::networkFailure);
    // The host is reported without the port that the loopback address carries.
    EXPECT_EQ(error->host(), "127.0.0.1");
    EXPECT_EQ(error->localizedDescription(), "Could not reach 127.0.0.1 (Could not connect to the server.). You can "
                                             "open the feedback page in your browser instead.");
    LanguageScope turkish(TanuLanguage::tr);
    // The same error object now answers in Turkish, so its text is put together on request and not
    // stored. The inner connection reason keeps its English wording.
    EXPECT_EQ(error->localizedDescription(), "127.0.0.1 adresine ulaşılamadı (Could not connect to the server.). "
                                             "Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.");

    // An address that cannot be one is refused before anything is sent.
    EXPECT_THROW(
        try {
            TanuFeedbackService::submit("TanuPDF", version, TanuFeedbackKind::bug, note.email, "", "", note.message, {},
                                        TanuLanguage::en, "not an address");
        } catch (const TanuFeedbackError& refused) {
            EXPECT_EQ(refused.errorCase(), TanuFeedbackError::Case::invalidEndpoint);
            // Thrown again so that EXPECT_THROW sees the exception after its case has been
            // checked.
            throw;
        },
        TanuFeedbackError);
}

TEST(TanuFeedbackServiceTest, BaseAddressComesFromOverrideEnvironmentPreferenceOrDefault)
{
    auto& preferences = Preferences::standard();
    struct Case {
        std::string name;
        std::optional<std::string> override;
        std::optional<std::string> environment;
        std::optional<std::string> preference;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, TanuFeedbackService::defaultBaseURL},
        {"override trimmed, slashes dropped", " https://a.example/x/ \n", "https://env.example", "https://pref.example",
         "https://a.example/x"},
        {"blank override: environment", "   ", "https://env.example//", "https://pref.example", "https://env.example"},
        {"blank environment: preference", std::nullopt, " \t", "https://pref.example/", "https://pref.example"},
        {"blank preference: default", "", "", "  ", TanuFeedbackService::defaultBaseURL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row, so a variable set by one row is gone before the next.
        EnvironmentScope environment(TanuFeedbackService::baseURLEnvironmentVariable, c.environment);
        if (c.preference) {
            preferences.set(TanuFeedbackService::baseURLDefaultsKey, *c.preference);
        } else {
            // Needed because the store outlives the loop pass; an earlier row's preference would
            // otherwise decide this one.
            preferences.remove(TanuFeedbackService::baseURLDefaultsKey);
        }
        EXPECT_EQ(TanuFeedbackService::resolvedBaseURL(c.override), c.expected);
    }
    // The last row leaves a blank preference behind, which is cleared here for later tests.
    preferences.remove(TanuFeedbackService::baseURLDefaultsKey);
}

TEST(TanuFeedbackServiceTest, SlugKeepsLettersMarksAndDigitsOfAnyScript)
{
    // Letters are lowercased, while spaces, hyphens and other punctuation are dropped. Combining
    // marks have to survive, since Hindi vowel signs are marks and the word would be damaged
    // without them. Number characters outside ASCII, such as ½ and ٣, are kept too, and a name of
    // punctuation alone gives an empty slug.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"My App 2", "myapp2"},  {"Çalışma Ağacı!", "çalışmaağacı"}, {"!!! ---", ""},
        {"नमस्ते App", "नमस्तेapp"}, {"Tanu-PDF ½ ٣", "tanupdf½٣"},      {"Café\u0301", "café\u0301"},
    };
    for (const auto& [name, slug] : cases) {
        EXPECT_EQ(TanuFeedbackService::normalizedAppSlug(name), slug) << name;
    }
}

TEST(TanuFeedbackServiceTest, FeedbackPageAddressAndBrowserOpening)
{
    const std::string os = TanuFeedbackService::currentOSDescription();
    std::string encodedOs;
    // Encodes byte by byte, leaving the unreserved URL characters alone, so a space becomes %20
    // and "(" becomes %28. The loop variable is unsigned because std::isalnum is undefined for
    // negative values.
    for (unsigned char c : os) {
        encodedOs += std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'
                         ? std::string(1, static_cast<char>(c))
                         : fmt::format("%{:02X}", c);
    }
    // Turkish has its own page path as well as its own language segment, and the slash ending the
    // base address is not doubled.
    EXPECT_EQ(TanuFeedbackService::webFeedbackURL("Tanu PDF", version, TanuFeedbackKind::newApp, TanuLanguage::tr,
                                                  "https://fb.example/"),
              "https://fb.example/tr/geri-bildirim?type=new_app&source=desktop_app&os=" + encodedOs +
                  "&app=tanupdf&version=1.4.0");
    // With no usable slug and no version, the app and version parameters are left out entirely
    // instead of being sent empty.
    EXPECT_EQ(TanuFeedbackService::webFeedbackURL("!!", TanuAppVersion{"", "1"}, TanuFeedbackKind::bug,
                                                  TanuLanguage::ptBR, "https://fb.example"),
              "https://fb.example/pt-BR/feedback?type=bug&source=desktop_app&os=" + encodedOs);
    EXPECT_FALSE(
        TanuFeedbackService::webFeedbackURL("X", version, TanuFeedbackKind::bug, TanuLanguage::en, "no address at all")
            .has_value());

    std::vector<std::string> opened;
    // The second callback records the last argument of the command and reports success, so the
    // test sees the address without starting a browser.
    tanu::platform::Workspace workspace({[](const std::vector<std::string>&) { return true; },
                                         [&](const std::vector<std::string>& argv) {
                                             opened.push_back(argv.back());
                                             return true;
                                         }});
    TanuFeedbackService::openInBrowser("X", version, TanuFeedbackKind::feature, TanuLanguage::en, "https://fb.example",
                                       workspace);
    TanuFeedbackService::openInBrowser("X", version, TanuFeedbackKind::feature, TanuLanguage::en, "bad address",
                                       workspace);
    // Two calls but one opening: the bad address must be dropped quietly, with no exception and no
    // launch.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://fb.example/en/feedback?type=feature&source=desktop_app&os=", 0), 0u);
}

TEST(TanuFeedbackServiceTest, OperatingSystemDescriptionDescribesLinux)
{
    // The release codename does not reach the result, and the machine type is added in brackets.
    EXPECT_EQ(TanuFeedbackService::osDescription("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian "
                                                 "GNU/Linux\"\nVERSION_ID=\"12\"\nID=debian\n",
                                                 "x86_64"),
              "Linux Debian GNU/Linux 12 (x86_64)");
    // Single quotes are removed like double ones, and the name stands alone when no version is
    // given.
    EXPECT_EQ(TanuFeedbackService::osDescription("NAME='Arch Linux'\nID=arch\n", "aarch64"),
              "Linux Arch Linux (aarch64)");
    EXPECT_EQ(TanuFeedbackService::osDescription("", "riscv64"), "Linux (riscv64)");
    // The rest of the text depends on the machine running the test, so just the prefix is fixed.
    EXPECT_EQ(TanuFeedbackService::currentOSDescription().rfind("Linux ", 0), 0u);
}

TEST(TanuFeedbackServiceTest, CurrentAppNameFromBundleOrProcess)
{
    // Writes a real Info.plist into a temporary directory, so each case goes through the bundle's
    // own reading of the file. The entries are inserted as raw XML, which lets a case use a wrong
    // value type.
    auto bundleWith = [](const std::string& entries) {
        const auto root = tanu::test::makeTempDir("bundle");
        const std::string plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" +
                                  entries + "</dict>\n</plist>\n";
        tanu::test::writeFileBytes(root / "Info.plist", std::vector<unsigned char>(plist.begin(), plist.end()));
        return tanu::platform::Bundle(root);
    };
    // The display name wins over the bundle name and is trimmed.
    EXPECT_EQ(TanuFeedbackService::resolvedCurrentAppName(
                  bundleWith("<key>CFBundleDisplayName</key><string> Tanu Studio </string>"
                             "<key>CFBundleName</key><string>TanuPDF</string>"),
                  "Tanuforge"),
              "Tanu Studio");
    // An integer display name is skipped, not converted to "3", and the bundle name is used.
    EXPECT_EQ(
        TanuFeedbackService::resolvedCurrentAppName(bundleWith("<key>CFBundleDisplayName</key><integer>3</integer>"
                                                               "<key>CFBundleName</key><string>TanuPDF</string>"),
                                                    "Tanuforge"),
        "TanuPDF");
    // A name made of spaces counts as missing, which leaves the file name of the running
    // executable.
    EXPECT_EQ(TanuFeedbackService::resolvedCurrentAppName(bundleWith("<key>CFBundleName</key><string>  </string>"),
                                                          "Tanuforge"),
              tanu::platform::executablePath().filename().string());
}

TEST(TanuFeedbackServiceTest, ScreenshotFilesAreSizedBeforeTheyAreRead)
{
    using Outcome = TanuFeedbackService::ScreenshotFile::Outcome;
    const auto dir = tanu::test::makeTempDir("shots");
    // Creates a file of any size cheaply: one byte is written, then the file is resized. The
    // stream is a temporary that closes at the end of its statement, so the byte is on disk before
    // the resize. A size of 0 cuts that byte off again.
    auto make = [&](const std::string& name, std::uintmax_t size) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary).put('x');
        std::filesystem::resize_file(path, size);
        return path;
    };
    const auto exact =
        TanuFeedbackService::readScreenshotFile(make("Photo.JPEG", TanuFeedbackService::maxScreenshotBytes));
    // Fatal on purpose, as the lines below dereference the screenshot, which a refused file need
    // not have.
    ASSERT_EQ(exact.outcome, Outcome::attached);
    EXPECT_EQ(exact.screenshot->filename, "Photo.JPEG");
    EXPECT_EQ(exact.screenshot->mimeType, "image/jpeg");
    EXPECT_EQ(exact.screenshot->data.size(), TanuFeedbackService::maxScreenshotBytes);
    // The limit is called 5 MB in the error text, yet the size reads 5.2 MB. That fits 5 * 1024 *
    // 1024 = 5,242,880 bytes shown in decimal megabytes.
    EXPECT_EQ(exact.screenshot->formattedSize(), "5.2 MB");

    EXPECT_EQ(
        TanuFeedbackService::readScreenshotFile(make("over.png", TanuFeedbackService::maxScreenshotBytes + 1)).outcome,
        Outcome::tooLarge);
    // Eight gigabytes (sparse): refused by its size, never read into memory.
    EXPECT_EQ(TanuFeedbackService::readScreenshotFile(make("huge.png", 8ull << 30)).outcome, Outcome::tooLarge);
    // An empty file, a missing one and a directory share one outcome, distinct from tooLarge.
    EXPECT_EQ(TanuFeedbackService::readScreenshotFile(make("empty.png", 0)).outcome, Outcome::unreadable);
    EXPECT_EQ(TanuFeedbackService::readScreenshotFile(dir / "missing.png").outcome, Outcome::unreadable);
    EXPECT_EQ(TanuFeedbackService::readScreenshotFile(dir).outcome, Outcome::unreadable);

    // The extension is matched without regard to case. A name with no dot, such as "jpeg", and an
    // extension outside the known ones both fall back to image/png.
    const std::vector<std::pair<std::string, std::string>> mimes = {{"a.jpg", "image/jpeg"}, {"a.webp", "image/webp"},
                                                                    {"a.GIF", "image/gif"},  {"a.png", "image/png"},
                                                                    {"jpeg", "image/png"},   {"a.heic", "image/png"}};
    for (const auto& [name, mime] : mimes) {
        EXPECT_EQ(TanuFeedbackService::mimeTypeForFileName(name), mime) << name;
    }

    const auto pasted = TanuFeedbackService::clipboardScreenshot(
        Bytes{1, 2}, std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000999)));
    // The name uses whole seconds, cut off and not rounded: 1700000000999 ms gives 1700000000,
    // where rounding would give 1700000001.
    EXPECT_EQ(pasted.filename, "clipboard-1700000000.png");
    EXPECT_EQ(pasted.mimeType, "image/png");
    EXPECT_NE(pasted.id, TanuFeedbackService::clipboardScreenshot({}, {}).id);
}

TEST(TanuFeedbackServiceTest, KindsRawValuesTitlesAndSymbols)
{
    // The raw value is the text sent as the form's type field and in the page address, so changing
    // it changes what the server receives.
    EXPECT_EQ(rawValue(TanuFeedbackKind::newApp), "new_app");
    EXPECT_EQ(tanuFeedbackKindFromRawValue("new_app"), TanuFeedbackKind::newApp);
    // Matching is case-sensitive; "Bug" gives no kind, although "bug" is the raw value.
    EXPECT_FALSE(tanuFeedbackKindFromRawValue("Bug").has_value());
    EXPECT_EQ(title(TanuFeedbackKind::feature, TanuLanguage::tr), "Özellik & İyileştirme");
    EXPECT_EQ(title(TanuFeedbackKind::general, TanuLanguage::en), "General Feedback");
    EXPECT_EQ(symbolName(TanuFeedbackKind::general), "bubble.left.and.bubble.right.fill");
}
