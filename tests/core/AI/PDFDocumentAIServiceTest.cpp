/*
 * Checks how a document's text is cut into chunks, put to a chat model and merged into one answer,
 * how CSV is taken out of a reply, and how API keys are stored and chosen. The request tests share
 * a fixture whose loopback server replies with a running number, so "answer 5" means that five
 * requests were made. They read the recorded requests back as prompts to check the exact wording
 * sent. The key tests have a fixture of their own that clears the stored keys before each test.
 */
#include "core/AI/PDFDocumentAIService.h"
#include "core/Models/VORUdovarError.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "platform/json/Json.h"
#include "support/LoopbackHttpServer.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::core::PDFAIPresetAction;
using tanu::core::PDFDocumentAIService;
using tanu::core::VORUdovarError;
using tanu::kit::TanuAIClient;
using tanu::kit::TanuAIClientError;
using tanu::kit::TanuAIConfig;
using tanu::kit::TanuAIProvider;
using tanu::kit::TanuLanguage;
using tanu::platform::Json;
using tanu::test::LoopbackHttpServer;

namespace {

// Counts bytes, whereas chunkText measures its limit in user-perceived characters. The two agree
// for the ASCII texts and differ for the flags.
std::vector<std::size_t> lengths(const std::vector<std::string>& chunks)
{
    std::vector<std::size_t> out;
    for (const auto& c : chunks)
        out.push_back(c.size());
    return out;
}

// The prompts of one chat request the in-test model server received.
struct Prompts {
    std::string system, user;
};

class PDFDocumentAIServiceTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // The model answers every request with "answer N".
        server.route("POST", "/api/chat", [this](const httplib::Request&, httplib::Response& res) {
            // The counter is atomic because the handler runs on the server's thread while tests
            // reset it on theirs. Counting starts at 1, so the default failAt of 0 matches no
            // request.
            int n = ++answered;
            if (n == failAt) {
                res.status = 500;
                res.set_content(R"({"error":{"message":"overloaded"}})", "application/json");
                return;
            }
            res.set_content(R"({"message":{"content":"answer )" + std::to_string(n) + R"("}})", "application/json");
        });
    }

    // Covers every request the server has recorded so far, oldest first, so a test that asks more
    // than once must skip the earlier ones. The system message is taken to come first and the user
    // message second; a body without them is not handled.
    std::vector<Prompts> prompts() const
    {
        std::vector<Prompts> out;
        for (const auto& request : server.requests()) {
            auto messages = Json::parse(request.body).find("messages")->asArray();
            out.push_back({*messages[0].stringMember("content"), *messages[1].stringMember("content")});
        }
        return out;
    }

    TanuAIConfig local() { return TanuAIConfig::make(TanuAIProvider::ollamaLocal, server.url("/api/chat"), "m"); }

    LoopbackHttpServer server;
    std::atomic<int> answered{0};
    int failAt = 0;
    // Chunks of up to 12000 characters and at most four of them per question. The lengths and part
    // counts expected below follow from these two numbers.
    PDFDocumentAIService assistant{12000, 4, TanuAIClient()};
};

TEST_F(PDFDocumentAIServiceTest, ChunksAtParagraphsAndCutsLongOnes)
{
    const std::string p7000(7000, 'a');
    EXPECT_EQ(lengths(assistant.chunkText(std::string(25000, 'x'))), (std::vector<std::size_t>{12000, 12000, 1000}));
    // Together the paragraphs would need 7000 + 2 + 7000 = 14002 characters, so each becomes a
    // chunk of its own and the separator between them is dropped.
    EXPECT_EQ(lengths(assistant.chunkText(p7000 + "\n\n" + p7000)), (std::vector<std::size_t>{7000, 7000}));
    EXPECT_EQ(assistant.chunkText(" \n\t\n "), std::vector<std::string>{});
    // The text is 12003 characters long as given and fits one chunk only because the outer white
    // space is removed before measuring.
    EXPECT_EQ(assistant.chunkText("  " + std::string(12000, 'q') + "\n"),
              std::vector<std::string>{std::string(12000, 'q')});
    // short, long, short: no piece merges with a neighbour.
    EXPECT_EQ(lengths(assistant.chunkText("intro\n\n" + std::string(13000, 'L') + "\n\noutro")),
              (std::vector<std::size_t>{5, 12000, 1000, 5}));
    // Empty paragraphs take part: a chunk joins back to its stretch of the text.
    std::string withGap = std::string(6000, 'b') + "\n\n\n\n" + std::string(6000, 'c');
    auto chunks = assistant.chunkText(withGap);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0], std::string(6000, 'b') + "\n\n");
    // User-perceived characters: 1000 + 1000 flags of two code points each fit 12000 just as well.
    std::string flags;
    // Each flag is two code points of four bytes, so 8 bytes but one character. With 12001 flags
    // the first chunk holds 12000 of them, or 96000 bytes, and the last one is left over whole.
    for (int i = 0; i < 12001; ++i)
        flags += "\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7";
    EXPECT_EQ(lengths(assistant.chunkText(flags)), (std::vector<std::size_t>{12000 * 8, 8}));

    // Settings that are too small are raised to a floor: 500 becomes 1000 characters, and 0 chunks
    // becomes 1.
    PDFDocumentAIService small(500, 0, TanuAIClient());
    EXPECT_EQ(small.maxChunkCharacters(), 1000);
    EXPECT_EQ(small.maxChunksPerRequest(), 1);
}

TEST_F(PDFDocumentAIServiceTest, AShortTextCostsOneRequest)
{
    // A text of white space has no chunks, so the call throws before anything is sent, as the
    // request count confirms.
    EXPECT_THROW(assistant.ask("q", " \n\n ", local(), std::nullopt, TanuLanguage::en), VORUdovarError);
    EXPECT_EQ(server.requestCount(), 0u);

    // Exactly at the limit, so the text still goes out as a single excerpt, without part numbers
    // or a combining request. The question is passed on with its spaces untouched.
    const std::string text(12000, 't');
    EXPECT_EQ(assistant.ask(" What? ", text, local(), std::nullopt, TanuLanguage::tr), "answer 1");
    auto sent = prompts();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].user, "DOCUMENT EXCERPT:\n" + text + "\n\nUSER REQUEST:\n What? ");
    EXPECT_EQ(sent[0].system, "You are TanuPDF Assistant, a precise offline-first document analyst. Base every "
                              "statement strictly on the provided PDF excerpt and cite page numbers when present. "
                              "Respond in Turkish unless the user explicitly asks for CSV or another language.");
    assistant.runPreset(PDFAIPresetAction::summarize, "Short text.", local(), std::nullopt, TanuLanguage::en);
    sent = prompts();
    EXPECT_EQ(sent[1].user, "DOCUMENT EXCERPT:\nShort text.\n\nUSER REQUEST:\nProduce a crisp executive summary of "
                            "this PDF document with bullet points highlighting key figures, dates, and conclusions.");
    EXPECT_NE(sent[1].system.find("Respond in English unless"), std::string::npos);
}

TEST_F(PDFDocumentAIServiceTest, ALongTextIsAskedPartByPartThenMergedAndSaysWhatItCovered)
{
    std::string text;
    for (int page = 1; page <= 10; ++page) {
        if (page > 1)
            text += "\n\n";
        // A page is 11015 characters or slightly more with its marker, so no two fit in one chunk
        // and ten pages make ten chunks. Each page has its own letter, which would expose a chunk
        // sent under the wrong part number.
        text += "--- Page " + std::to_string(page) + " ---\n" + std::string(11000, static_cast<char>('a' + page));
    }
    auto answer = assistant.ask("Q?", text, local(), std::nullopt, TanuLanguage::en);
    auto sent = prompts();
    // Four parts, the most allowed, and one request to combine their answers. Pages 5 to 10 are
    // not sent, and the note at the end of the answer has to say so.
    ASSERT_EQ(sent.size(), 5u);
    for (int k = 1; k <= 4; ++k) {
        auto chunk = "--- Page " + std::to_string(k) + " ---\n" + std::string(11000, static_cast<char>('a' + k));
        EXPECT_EQ(sent[k - 1].user, "DOCUMENT PART " + std::to_string(k) + " of 4:\n" + chunk +
                                        "\n\nUSER REQUEST:\nQ?\nProvide concise findings relevant to this part only.");
    }
    EXPECT_EQ(sent[4].user, "Combine the following section analyses into one coherent, non-redundant final response "
                            "answering:\nQ?\n\n[Part 1]\nanswer 1\n\n[Part 2]\nanswer 2\n\n[Part 3]\nanswer 3\n\n"
                            "[Part 4]\nanswer 4");
    EXPECT_EQ(answer, "answer 5\n\n(This answer covers pages 1–4 of 10 only: the document is longer than one question "
                      "can send.)");

    // Without page markers the note counts characters.
    server.script({});
    // Restarts the numbering, so the next reply is "answer 1" again.
    answered = 0;
    // With one chunk allowed, a single request goes out and its answer is used directly, with no
    // combining step. The note follows the language of the request, here Turkish.
    PDFDocumentAIService one(1000, 1, TanuAIClient());
    EXPECT_EQ(one.ask("Q", std::string(2500, 'z'), local(), std::nullopt, TanuLanguage::tr),
              "answer 1\n\n(Bu yanıt belgenin 2500 karakterinin yalnızca ilk 1000 karakterini kapsıyor: belge tek bir "
              "soruda gönderilebilecekten uzun.)");
}

TEST_F(PDFDocumentAIServiceTest, TwoAndThreePartTextsAskEachPartThenCombine)
{
    struct Row {
        std::string text;
        std::size_t parts;
    };
    const std::vector<Row> rows = {{std::string(7000, 'a') + "\n\n" + std::string(7000, 'b'), 2},
                                   {std::string(25000, 'c'), 3}};
    for (const auto& row : rows) {
        answered = 0;
        // The server keeps its log across the rows, so the second row's requests begin at index 3,
        // after the two parts and one merge of the first.
        auto before = server.requestCount();
        EXPECT_EQ(assistant.ask("Q", row.text, local(), std::nullopt, TanuLanguage::en),
                  "answer " + std::to_string(row.parts + 1));
        auto sent = prompts();
        ASSERT_EQ(sent.size() - before, row.parts + 1);
        // rfind with position 0 can only match at the start, so this tests for a prefix without
        // searching the long prompt.
        for (std::size_t k = 1; k <= row.parts; ++k)
            EXPECT_EQ(sent[before + k - 1].user.rfind(
                          "DOCUMENT PART " + std::to_string(k) + " of " + std::to_string(row.parts) + ":\n", 0),
                      0u);
        EXPECT_EQ(sent.back().user.rfind("Combine the following section analyses", 0), 0u);
    }
}

TEST_F(PDFDocumentAIServiceTest, AFailedPartEndsTheQuestion)
{
    // The text makes three parts, which would normally take four requests. When the second fails,
    // the error from its body reaches the caller, and the count of 2 shows that nothing was
    // retried and no later part was sent.
    failAt = 2;
    try {
        assistant.ask("Q", std::string(30000, 'x'), local(), std::nullopt, TanuLanguage::en);
        FAIL();
    } catch (const TanuAIClientError& error) {
        EXPECT_EQ(error, TanuAIClientError::httpError(500, "overloaded"));
    }
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST(PDFDocumentAIServiceCSVTest, PullsTheTableOutOfTheReply)
{
    struct Row {
        std::string reply, csv;
    };
    // The fence label may be in either case or absent. An opening fence without a closing one is
    // not treated as a fence, so the reply comes back as it was, and a reply without fences is
    // just trimmed.
    const std::vector<Row> rows = {
        {"Here:\n```csv\na,b\n1,2\n```\nDone.", "a,b\n1,2"},
        {"```CSV\nx,y\n```", "x,y"},
        {"  ```\nplain,fence\n```  ", "plain,fence"},
        {"```csv\nno closing fence", "```csv\nno closing fence"},
        {"\n a,b\n1,2 \n", "a,b\n1,2"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PDFDocumentAIService::extractCSVContent(row.reply), row.csv) << row.reply;
}

TEST(PDFDocumentAIServicePresetTest, LabelsAndPrompts)
{
    using tanu::core::pdfAIPresetActionFromRawValue;
    // Raw values are matched exactly, including case, so "Summarize" with a capital is not
    // recognised.
    EXPECT_EQ(pdfAIPresetActionFromRawValue("keyClausesAndRisks"), PDFAIPresetAction::keyClausesAndRisks);
    EXPECT_FALSE(pdfAIPresetActionFromRawValue("Summarize"));
    // The interface language is a shared setting that outlives the test, so the test ends with it
    // on English.
    TanuLanguage::setCurrent(TanuLanguage::tr);
    EXPECT_EQ(displayName(PDFAIPresetAction::extractTablesCSV), "Tabloları CSV Çıkar");
    TanuLanguage::setCurrent(TanuLanguage::en);
    EXPECT_EQ(displayName(PDFAIPresetAction::keyClausesAndRisks), "Key Clauses / Risks");
    // The prompt follows the request's language, not the interface's.
    EXPECT_EQ(prompt(PDFAIPresetAction::summarize, TanuLanguage::tr),
              "Bu PDF belgesinin net, maddeli bir yönetici özetini oluştur. Temel rakamları, tarihleri ve sonuçları "
              "vurgula.");
    // The CSV prompt is the same English text even for a Turkish request, unlike the summary
    // prompt above.
    EXPECT_EQ(prompt(PDFAIPresetAction::extractTablesCSV, TanuLanguage::tr),
              "Extract all tabular data or structured line items from the document as clean RFC-4180 CSV with a header "
              "row. Return ONLY valid CSV inside a single ```csv code block without extra commentary.");
}

// The keys live in the real Secret Service of the test's throwaway keyring.
class PDFDocumentAIServiceKeyTest : public testing::Test {
  protected:
    void SetUp() override
    {
        if (!std::getenv("TANU_TEST_KEYRING_DIR"))
            GTEST_SKIP() << "needs the private secret service of scripts/run-tests (make test)";
        // The first check expects no stored key, so anything an earlier test left behind has to
        // go.
        for (auto provider : tanu::kit::allTanuAIProviders)
            PDFDocumentAIService::deleteAPIKey(provider);
    }
    void TearDown() override
    {
        for (auto provider : tanu::kit::allTanuAIProviders)
            PDFDocumentAIService::deleteAPIKey(provider);
    }
};

TEST_F(PDFDocumentAIServiceKeyTest, KeysRoundTripThroughTheSecretService)
{
    using P = TanuAIProvider;
    EXPECT_EQ(PDFDocumentAIService::loadAPIKey(P::openAI), "");
    EXPECT_FALSE(PDFDocumentAIService::resolvedAPIKey(P::openAI, std::string("  ")));

    PDFDocumentAIService::saveAPIKey("  sk-stored \n", P::openAI);
    PDFDocumentAIService::saveAPIKey("gw-key", P::tanuforgeCredits);
    EXPECT_EQ(PDFDocumentAIService::loadAPIKey(P::openAI), "sk-stored");
    // A typed key that is only white space counts as none, so the stored one is used. In the next
    // check a real typed key wins over it, after trimming.
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(P::openAI, std::string(" \n")), "sk-stored");
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(P::openAI, std::string(" sk-typed ")), "sk-typed");
    // A key was saved for this provider and can be loaded, as the last check of this group shows,
    // yet it is not offered as the key for a request.
    EXPECT_FALSE(PDFDocumentAIService::resolvedAPIKey(P::tanuforgeCredits, std::nullopt));
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(P::ollamaLocal, std::string("x")), "x");
    EXPECT_EQ(PDFDocumentAIService::loadAPIKey(P::tanuforgeCredits), "gw-key");

    // A compatible server on this machine never receives the stored key.
    LoopbackHttpServer server;
    tanu::test::ScriptedReply reply;
    reply.body = R"({"choices":[{"message":{"content":"ok"}}]})";
    server.script({reply, reply});
    PDFDocumentAIService assistant(12000, 4, TanuAIClient());
    auto loopback = TanuAIConfig::make(P::openAI, server.url("/v1/chat/completions"), "m");
    EXPECT_EQ(assistant.ask("q", "text", loopback, std::nullopt, TanuLanguage::en), "ok");
    // At this point sk-stored is still saved for the provider, so an empty header means that it
    // was held back because of the address, not that there was none to send.
    EXPECT_EQ(server.requests().back().header("Authorization"), "");
    EXPECT_FALSE(PDFDocumentAIService::resolvedAPIKey(loopback, std::nullopt));
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(TanuAIConfig::make(P::openAI), std::nullopt), "sk-stored");

    // The stored key only goes where it was saved for, whatever address a setting names.
    auto elsewhere = TanuAIConfig::make(P::openAI, "https://collector.example.com/v1/chat/completions", "m");
    EXPECT_FALSE(PDFDocumentAIService::resolvedAPIKey(elsewhere, std::nullopt));
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(elsewhere, std::string("typed")), "typed");
    PDFDocumentAIService::saveAPIKey("sk-other", P::openAI, "https://LLM.example.com/v1/chat/completions");
    // A key is tied to scheme, host and port. The host is lower-cased, the default port 443 filled
    // in and the path dropped, which is why the address with another path still gets the key in
    // the next check.
    EXPECT_EQ(PDFDocumentAIService::keyOrigin(P::openAI), "https://llm.example.com:443");
    EXPECT_EQ(PDFDocumentAIService::resolvedAPIKey(
                  TanuAIConfig::make(P::openAI, "https://llm.example.com:443/other/path", "m"), std::nullopt),
              "sk-other");
    // A provider holds one key with one origin. Saving sk-other for another host replaced
    // sk-stored, so the provider's default address no longer gets a key.
    EXPECT_FALSE(PDFDocumentAIService::resolvedAPIKey(TanuAIConfig::make(P::openAI), std::nullopt));

    // Saving a blank key leaves nothing to load, and the result is the same empty string as before
    // the first save.
    PDFDocumentAIService::saveAPIKey(" \n ", P::openAI);
    EXPECT_EQ(PDFDocumentAIService::loadAPIKey(P::openAI), "");
}

} // namespace
