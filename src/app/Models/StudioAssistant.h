#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tanu::studio {

// The AI providers of the document assistant; the raw value is the case name.
enum class TanuAIProvider { ollamaLocal, openAI, tanuforgeCredits };

std::string_view rawValue(TanuAIProvider provider);
std::optional<TanuAIProvider> aiProviderFromRawValue(std::string_view raw);
std::string defaultEndpoint(TanuAIProvider provider);
std::string defaultModel(TanuAIProvider provider);

// The assistant's provider setting. Its coded form is an object with exactly
// "provider", "endpointURL" and "model", all required texts.
struct TanuAIConfig {
    TanuAIProvider provider = TanuAIProvider::ollamaLocal;
    std::string endpointURL = defaultEndpoint(TanuAIProvider::ollamaLocal);
    std::string model = defaultModel(TanuAIProvider::ollamaLocal);

    // Absent endpoint or model take the provider's defaults.
    static TanuAIConfig make(TanuAIProvider provider, std::optional<std::string> endpointURL = std::nullopt,
                             std::optional<std::string> model = std::nullopt);
    friend bool operator==(const TanuAIConfig&, const TanuAIConfig&) = default;
};

// The preset requests of the assistant.
enum class PDFAIPresetAction { summarize, keyClausesAndRisks, extractTablesCSV };
// In the current interface language.
std::string displayName(PDFAIPresetAction preset);

// A failed assistant request, with its message in both languages.
class StudioAssistantError : public std::runtime_error {
  public:
    StudioAssistantError(std::string en, std::string tr);
    std::string localizedDescription(kit::TanuLanguage language) const;

  private:
    std::string en_;
    std::string tr_;
};

// What the studio needs of the document assistant: questions and presets on
// a document's text (blocking; run off the main thread), and the user's own
// API keys in the keychain. Requests throw StudioAssistantError, or the
// engine's noTextToAnalyze for a document without text.
class StudioAssistant {
  public:
    virtual ~StudioAssistant() = default;
    virtual std::string ask(const std::string& question, const std::string& documentText, const TanuAIConfig& config,
                            const std::optional<std::string>& apiKey, kit::TanuLanguage language) = 0;
    virtual std::string runPreset(PDFAIPresetAction preset, const std::string& documentText, const TanuAIConfig& config,
                                  const std::optional<std::string>& apiKey, kit::TanuLanguage language) = 0;
    // The stored key of the provider; empty when none.
    virtual std::string loadAPIKey(TanuAIProvider provider) = 0;
    // Trims the key; a blank key removes the stored one. Throws on a keychain failure.
    virtual void saveAPIKey(const std::string& key, TanuAIProvider provider) = 0;
    virtual void deleteAPIKey(TanuAIProvider provider) = 0;

    // The CSV part of an answer: after the first ```csv fence (any case), or
    // else the first plain ``` fence, up to the next fence, trimmed; the
    // whole trimmed text when there is no such pair.
    static std::string extractCSVContent(const std::string& text);
    static constexpr const char* keychainService = "com.tanuforge.tanupdf.ai";
};

// Keys in the desktop's secret store; every request fails with a message
// that the assistant is not available (a build without the AI client).
std::shared_ptr<StudioAssistant> unavailableAssistant();

} // namespace tanu::studio
