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

// Built-in addresses of the maker's services and of the public OpenAI service.
namespace TanuCloudAddresses {
// Host name of the account web portal, shown in labels and messages.
inline constexpr std::string_view portalHost = "tanuforge.com";
// The built-in credits gateway (no trailing slash).
inline constexpr std::string_view builtInGatewayURL = "https://api.tanuforge.com";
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
// gateway base of this moment plus its chat path.
std::string defaultEndpoint(TanuAIProvider provider);
std::string_view defaultModel(TanuAIProvider provider);

// The credits gateway's base address: the first non-blank of the override,
// $TANUFORGE_API_URL, the preference "com.tanuforge.creditsGatewayURL" and
// the built-in gateway, trimmed and without trailing slashes.
std::string resolvedGatewayURL(const std::optional<std::string>& override = std::nullopt);

} // namespace tanu::kit
