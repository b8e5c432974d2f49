/*
 * Pins how the settings for an AI provider are built, stored and labelled. A setting comes from
 * make, which fills in the endpoint and model that the caller leaves out, and decode turns its
 * JSON text back into an equal setting or an empty result. The gateway address in
 * TANUFORGE_API_URL and the interface language are process-wide, so each is set just before the
 * calls that depend on it.
 */
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Localization/TanuLanguage.h"

#include <cstdlib>
#include <gtest/gtest.h>

using tanu::kit::TanuAIConfig;
using tanu::kit::TanuAIProvider;
using tanu::kit::TanuLanguage;

namespace {

TEST(TanuAIConfigTest, DefaultsApplyOnlyWhenASettingIsMade)
{
    auto local = TanuAIConfig::make(TanuAIProvider::ollamaLocal);
    EXPECT_EQ(local.endpointURL, "http://127.0.0.1:11434/api/chat");
    EXPECT_EQ(local.model, "llama3.2");
    // An empty string counts as a given endpoint and stays empty; only a missing argument brings
    // in the default. The model is defaulted separately.
    auto openAI = TanuAIConfig::make(TanuAIProvider::openAI, std::string());
    EXPECT_EQ(openAI.endpointURL, "");
    EXPECT_EQ(openAI.model, "gpt-4o-mini");
    EXPECT_EQ(TanuAIConfig::make(TanuAIProvider::openAI).endpointURL, "https://api.openai.com/v1/chat/completions");

    // The gateway address of the moment is frozen into the setting.
    setenv("TANUFORGE_API_URL", " https://gw-one.example.com// ", 1);
    auto credits = TanuAIConfig::make(TanuAIProvider::tanuforgeCredits);
    setenv("TANUFORGE_API_URL", "https://gw-two.example.com", 1);
    EXPECT_EQ(credits.endpointURL, "https://gw-one.example.com/v1/ai/chat/completions");
    EXPECT_EQ(credits.model, "tanuforge-auto");
    EXPECT_EQ(TanuAIConfig::make(TanuAIProvider::tanuforgeCredits).endpointURL,
              "https://gw-two.example.com/v1/ai/chat/completions");
    unsetenv("TANUFORGE_API_URL");
    EXPECT_EQ(TanuAIConfig::make(TanuAIProvider::tanuforgeCredits).endpointURL,
              "https://api.tanuforge.com/v1/ai/chat/completions");
}

TEST(TanuAIConfigTest, StoredFormRoundTripsAndRejectsBadObjects)
{
    auto config = TanuAIConfig::make(TanuAIProvider::openAI, "https://llm.example.com/v1/chat/completions", "m-1");
    EXPECT_EQ(TanuAIConfig::decode(config.toJsonText()), config);
    EXPECT_EQ(TanuAIConfig::make(TanuAIProvider::ollamaLocal).toJson().size(), 3u);

    // Member order and unknown members such as "extra" do not matter, and the JSON escape "\/"
    // reads back as a plain slash.
    auto decoded = TanuAIConfig::decode(
        R"({"model":"x","extra":1,"endpointURL":"http:\/\/127.0.0.1:11434\/api\/chat","provider":"ollamaLocal"})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->endpointURL, "http://127.0.0.1:11434/api/chat");

    // In turn: a provider name in the wrong case, a missing model, null and a number where text is
    // needed, an array at the top, and text that is not JSON.
    for (const char* bad :
         {R"({"provider":"ollamalocal","endpointURL":"u","model":"m"})", R"({"provider":"openAI","endpointURL":"u"})",
          R"({"provider":"openAI","endpointURL":null,"model":"m"})",
          R"({"provider":"openAI","endpointURL":5,"model":"m"})", R"(["openAI"])", "not json"})
        EXPECT_FALSE(TanuAIConfig::decode(bad)) << bad;
}

TEST(TanuAIConfigTest, ProviderLabelsFollowTheInterfaceLanguage)
{
    TanuLanguage::setCurrent(TanuLanguage::tr);
    EXPECT_EQ(displayName(TanuAIProvider::ollamaLocal), "Yerel Ollama (%100 Çevrimdışı)");
    EXPECT_EQ(displayName(TanuAIProvider::tanuforgeCredits), "Tanuforge Kredisi (tanuforge.com)");
    TanuLanguage::setCurrent(TanuLanguage::en);
    EXPECT_EQ(displayName(TanuAIProvider::openAI), "OpenAI-Compatible (BYO Key)");
    EXPECT_EQ(displayName(TanuAIProvider::tanuforgeCredits), "Tanuforge Credits (tanuforge.com)");
    EXPECT_EQ(tanu::kit::tanuAIProviderFromRawValue("tanuforgeCredits"), TanuAIProvider::tanuforgeCredits);
    EXPECT_FALSE(tanu::kit::tanuAIProviderFromRawValue("OpenAI"));
}

} // namespace
