#pragma once

#include "core/AI/PDFAIPresetAction.h"
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Cloud/AI/TanuAIProvider.h"
#include "kit/Localization/TanuLanguage.h"

#include <memory>
#include <optional>
#include <string>

namespace tanu::studio {

using core::PDFAIPresetAction;
using kit::TanuAIConfig;
using kit::TanuAIProvider;

// What the studio needs of the document assistant: questions and presets on
// a document's text (blocking: run them off the main thread) and the user's
// own API keys. Requests throw the assistant's errors (kit::TanuAIClientError,
// platform::HttpError, the engine's noTextToAnalyze). The tests put a
// scripted assistant in its place.
class StudioAssistant {
  public:
    virtual ~StudioAssistant() = default;
    virtual std::string ask(const std::string& question, const std::string& documentText, const TanuAIConfig& config,
                            const std::optional<std::string>& apiKey, kit::TanuLanguage language) = 0;
    virtual std::string runPreset(PDFAIPresetAction preset, const std::string& documentText, const TanuAIConfig& config,
                                  const std::optional<std::string>& apiKey, kit::TanuLanguage language) = 0;
    // The stored key of the provider; empty when none.
    virtual std::string loadAPIKey(TanuAIProvider provider) = 0;
    // Trims the key; a blank key removes the stored one. Throws on a store failure.
    virtual void saveAPIKey(const std::string& key, TanuAIProvider provider) = 0;
    // The same for the setting's endpoint: the stored key is then sent only
    // to that endpoint's origin.
    virtual void saveAPIKey(const std::string& key, TanuAIProvider provider, const std::string& endpointURL)
    {
        (void)endpointURL;
        saveAPIKey(key, provider);
    }
    virtual void deleteAPIKey(TanuAIProvider provider) = 0;

    // The engine's document assistant (12000 characters a chunk, at most 4
    // chunks a request) over the kit's AI client and the desktop's keyring.
    static std::shared_ptr<StudioAssistant> documentAssistant();
};

} // namespace tanu::studio
