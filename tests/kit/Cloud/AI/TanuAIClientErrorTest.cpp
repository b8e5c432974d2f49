/*
 * Checks how a failed HTTP answer becomes a TanuAIClientError and how such an error reads in
 * English and Turkish. The first two tests hand a status and a raw body straight to
 * TanuAIClient::parseHTTPError, so no server takes part, and compare the result with an error
 * built by hand. The last test skips the parsing and feeds built errors to localizedDescription.
 * For the 402 errors the work is split: parsing keeps the app name and message as they came, and
 * the description trims them or leaves them out.
 */
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Cloud/AI/TanuAIClient.h"

#include <gtest/gtest.h>

using tanu::kit::TanuAIClient;
using tanu::kit::TanuAIClientError;
using tanu::kit::TanuLanguage;
using Case = TanuAIClientError::Case;

namespace {

struct ErrorRow {
    const char* name;
    int status;
    std::string body;
    TanuAIClientError expected;
    std::string english; // the whole English description, or "" to skip
};

TEST(TanuAIClientErrorTest, MapsErrorAnswers)
{
    // 6 + 1987 + 7 = 2000 characters, well past the 300 that the message keeps. The row below
    // wraps the page in whitespace and still expects the cut to start at "<html>", so trimming has
    // to come before cutting.
    const std::string html = "<html>" + std::string(2000 - 13, 'x') + "</html>";
    // A 402 becomes appBudgetExceeded when the budget code turns up, in lower or upper case, under
    // `error`, at the top level or inside plain text; the other 402 rows become
    // insufficientCredits. A `message` that is not a string is passed over, so the 400 row finds
    // "bad model" under `error`. A blank message stays in the error but adds no parentheses to the
    // text. Bytes that are not UTF-8 give an empty message, hence "HTTP 503: " with nothing after
    // it.
    const std::vector<ErrorRow> rows = {
        {"budget object", 402,
         R"({"error":{"code":"app_budget_exceeded","message":"Daily cap 5 cr","app":"  TanuPDF "}})",
         TanuAIClientError::appBudgetExceeded("  TanuPDF ", "Daily cap 5 cr"),
         "TanuPDF reached its Tanuforge credit spending limit. Increase or remove the limit from the Credits menu or "
         "tanuforge.com/en/usage, or switch to your own API key / local Ollama. (Daily cap 5 cr)"},
        {"budget code in plain text", 402, "Refused: APP_BUDGET_EXCEEDED",
         TanuAIClientError::appBudgetExceeded(std::nullopt, std::nullopt),
         "This app reached its Tanuforge credit spending limit. Increase or remove the limit from the Credits menu or "
         "tanuforge.com/en/usage, or switch to your own API key / local Ollama."},
        {"top-level code and app", 402, R"({"code":"APP_BUDGET_EXCEEDED","app":"Notes","message":"m"})",
         TanuAIClientError::appBudgetExceeded("Notes", "m"), ""},
        {"blank message", 402, R"({"message":"   "})", TanuAIClientError::insufficientCredits("   "),
         "Insufficient Tanuforge Credits. Top up at tanuforge.com/en/credits or switch to your own API key / local "
         "Ollama."},
        {"empty 402", 402, "", TanuAIClientError::insufficientCredits(std::nullopt), ""},
        {"error object", 500, R"({"error":{"message":"model overloaded","type":"server_error"}})",
         TanuAIClientError::httpError(500, "model overloaded"), "HTTP 500: model overloaded"},
        {"error text", 429, R"({"error":"rate_limited"})", TanuAIClientError::httpError(429, "rate_limited"), ""},
        {"message of another type", 400, R"({"message":7,"error":{"message":"bad model"}})",
         TanuAIClientError::httpError(400, "bad model"), ""},
        {"html page", 404, "\n  " + html + "  \n", TanuAIClientError::httpError(404, html.substr(0, 300)), ""},
        {"not UTF-8", 503, std::string("\xff\xfe\x80", 3), TanuAIClientError::httpError(503, ""), "HTTP 503: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto error = TanuAIClient::parseHTTPError(row.status, row.body);
        EXPECT_EQ(error, row.expected);
        if (!row.english.empty()) {
            EXPECT_EQ(error.localizedDescription(TanuLanguage::en), row.english);
        }
    }
}

TEST(TanuAIClientErrorTest, CutsLongMessagesAtUserPerceivedCharacters)
{
    // "é" written as e + combining acute: 400 characters of 3 bytes each.
    std::string accented;
    for (int i = 0; i < 400; ++i)
        accented += "e\xCC\x81";
    auto error = TanuAIClient::parseHTTPError(500, R"({"message":")" + accented + R"("})");
    // 300 characters of 3 bytes are 900 bytes. Counting bytes would keep just 100 of the accented
    // letters, and counting code points 150.
    EXPECT_EQ(error.message(), accented.substr(0, 300 * 3));
}

TEST(TanuAIClientErrorTest, DescribesEveryCaseInBothLanguages)
{
    struct Row {
        TanuAIClientError error;
        std::string english, turkish;
    };
    // A blank app name reads as "This app", and " late " loses its outer spaces before it goes
    // into the parentheses. The size limit is given in bytes and shown in units of 1024 * 1024, so
    // 8388608 reads as 8 MB.
    const std::vector<Row> rows = {
        {TanuAIClientError::appBudgetExceeded(" ", " late "),
         "This app reached its Tanuforge credit spending limit. Increase or remove the limit from the Credits menu or "
         "tanuforge.com/en/usage, or switch to your own API key / local Ollama. (late)",
         "Bu uygulama için belirlediğiniz Tanuforge kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden "
         "veya tanuforge.com/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
         "geçebilirsiniz. (late)"},
        {TanuAIClientError::appBudgetExceeded("Notes", std::nullopt),
         "Notes reached its Tanuforge credit spending limit. Increase or remove the limit from the Credits menu or "
         "tanuforge.com/en/usage, or switch to your own API key / local Ollama.",
         "Notes için belirlediğiniz Tanuforge kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi menüsünden veya "
         "tanuforge.com/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
         "geçebilirsiniz."},
        {TanuAIClientError::insufficientCredits("wallet empty"),
         "Insufficient Tanuforge Credits. Top up at tanuforge.com/en/credits or switch to your own API key / local "
         "Ollama. (wallet empty)",
         "Tanuforge Krediniz yetersiz. tanuforge.com/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / "
         "yerel Ollama'ya geçebilirsiniz. (wallet empty)"},
        {TanuAIClientError::httpError(418, ""), "HTTP 418: ", "HTTP 418: "},
        {TanuAIClientError::invalidEndpoint(), "Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi."},
        {TanuAIClientError::missingAPIKey(), "API key or Tanuforge credit token is required for this provider.",
         "Bu sağlayıcı için API anahtarı veya Tanuforge kredi jetonu gereklidir."},
        {TanuAIClientError::emptyResponse(), "Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü."},
        {TanuAIClientError::responseTooLarge(8 * 1024 * 1024),
         "Provider response is larger than 8 MB and was not read.",
         "Sağlayıcı yanıtı 8 MB'tan büyük olduğu için okunmadı."},
    };
    // Both texts come from the same error object: the language is chosen when the error is
    // described, not when it is made.
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.localizedDescription(TanuLanguage::en), row.english);
        EXPECT_EQ(row.error.localizedDescription(TanuLanguage::tr), row.turkish);
    }
}

} // namespace
