#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The three back ends a language-model request can go to.
enum class TanuAIProvider { ollamaLocal, openAI, tanuforgeCredits };

inline constexpr std::array<TanuAIProvider, 3> allTanuAIProviders{TanuAIProvider::ollamaLocal, TanuAIProvider::openAI,
                                                                  TanuAIProvider::tanuforgeCredits};

// Built-in addresses of the local and public chat services (the maker's
// gateway and portal are the account manager's).
namespace TanuCloudAddresses {
inline constexpr std::string_view openAIChatCompletionsURL = "https://api.openai.com/v1/chat/completions";
inline constexpr std::string_view ollamaChatURL = "http://127.0.0.1:11434/api/chat";
inline constexpr std::string_view gatewayChatPath = "/v1/ai/chat/completions";
} // namespace TanuCloudAddresses

// The case name: "ollamaLocal", "openAI", "tanuforgeCredits" (also the identifier).
std::string_view rawValue(TanuAIProvider provider);
// Exact, case-sensitive raw values only.
std::optional<TanuAIProvider> tanuAIProviderFromRawValue(std::string_view text);

// The label in TanuLanguage::current(), read anew on every call.
std::string displayName(TanuAIProvider provider);
// The endpoint a new configuration gets; for the credits gateway the
// gateway base of this moment (TanuCreditsAccountManager::resolvedGatewayURL)
// plus its chat path.
std::string defaultEndpoint(TanuAIProvider provider);
std::string_view defaultModel(TanuAIProvider provider);

// Host name of the account web portal, shown in labels and messages.
std::string portalHost();

} // namespace tanu::kit
