#pragma once

#include "kit/Cloud/AI/TanuAIProvider.h"
#include "platform/json/Json.h"

#include <optional>
#include <string>

namespace tanu::kit {

// One AI setting: the back end, the complete URL requests are posted to and
// the model named in their body. Defaults are applied only when a setting is
// made; afterwards its fields change only when the owner assigns them.
struct TanuAIConfig {
    TanuAIProvider provider = TanuAIProvider::ollamaLocal;
    std::string endpointURL;
    std::string model;

    // An absent endpoint or model takes the provider's default; a given
    // value (even an empty one) is kept as it is.
    static TanuAIConfig make(TanuAIProvider provider, std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);

    // The preference key the studio stores its setting under.
    static constexpr const char* defaultsKey = "com.tanuforge.tanupdf.aiConfig";

    // {"provider", "endpointURL", "model"}, all texts.
    platform::Json toJson() const;
    std::string toJsonText() const;
    // Throws platform::JsonError when a key is missing or null, a value is not
    // a text, or the provider is not one of the exact raw values; other keys
    // are ignored.
    static TanuAIConfig fromJson(const platform::Json& json);
    // The decoded setting, or nothing for text that does not decode.
    static std::optional<TanuAIConfig> decode(std::string_view jsonText);

    friend bool operator==(const TanuAIConfig&, const TanuAIConfig&) = default;
};

} // namespace tanu::kit
