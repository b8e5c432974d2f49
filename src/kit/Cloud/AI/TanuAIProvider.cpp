/*
 * Maps each provider to its stored name, its label and its default endpoint and model. The stored
 * names and models are fixed literals, while labels and the gateway endpoint are put together on
 * every call from what the account manager reports at that moment.
 */
#include "kit/Cloud/AI/TanuAIProvider.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"

namespace tanu::kit {

// These texts are written into saved settings by TanuAIConfig::toJson, so changing one makes
// settings stored earlier fail to decode. The views point at literals and never expire.
std::string_view rawValue(TanuAIProvider provider)
{
    switch (provider) {
    case TanuAIProvider::ollamaLocal:
        return "ollamaLocal";
    case TanuAIProvider::openAI:
        return "openAI";
    case TanuAIProvider::tanuforgeCredits:
        return "tanuforgeCredits";
    }
    return {};
}

std::optional<TanuAIProvider> tanuAIProviderFromRawValue(std::string_view text)
{
    // The candidates come from allTanuAIProviders, so a new provider must be added to that array
    // as well as to the switches.
    return caseWithRawValue(allTanuAIProviders, text);
}

std::string displayName(TanuAIProvider provider)
{
    const std::string host = portalHost();
    switch (provider) {
    case TanuAIProvider::ollamaLocal:
        return tanuText("Local Ollama (100% Offline)", "Yerel Ollama (%100 Çevrimdışı)");
    case TanuAIProvider::openAI:
        return tanuText("OpenAI-Compatible (BYO Key)", "OpenAI Uyumlu (Kendi Anahtarın)");
    case TanuAIProvider::tanuforgeCredits:
        return tanuText("Tanuforge Credits (" + host + ")", "Tanuforge Kredisi (" + host + ")");
    }
    return {};
}

std::string defaultEndpoint(TanuAIProvider provider)
{
    switch (provider) {
    case TanuAIProvider::ollamaLocal:
        return std::string(TanuCloudAddresses::ollamaChatURL);
    case TanuAIProvider::openAI:
        return std::string(TanuCloudAddresses::openAIChatCompletionsURL);
    case TanuAIProvider::tanuforgeCredits:
        // The path brings its own leading slash, so the two parts are joined with nothing between
        // them.
        return TanuCreditsAccountManager::resolvedGatewayURL(std::nullopt) +
               std::string(TanuCloudAddresses::gatewayChatPath);
    }
    return {};
}

std::string_view defaultModel(TanuAIProvider provider)
{
    switch (provider) {
    case TanuAIProvider::ollamaLocal:
        return "llama3.2";
    case TanuAIProvider::openAI:
        return "gpt-4o-mini";
    case TanuAIProvider::tanuforgeCredits:
        return "tanuforge-auto";
    }
    return {};
}

std::string portalHost()
{
    return TanuCreditsAccountManager::portalHost();
}

} // namespace tanu::kit
