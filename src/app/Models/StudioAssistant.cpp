#include "app/Models/StudioAssistant.h"

#include "kit/Cloud/TanuKeychainStore.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

namespace tanu::studio {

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
    return "ollamaLocal";
}

std::optional<TanuAIProvider> aiProviderFromRawValue(std::string_view raw)
{
    for (auto provider : {TanuAIProvider::ollamaLocal, TanuAIProvider::openAI, TanuAIProvider::tanuforgeCredits})
        if (rawValue(provider) == raw)
            return provider;
    return std::nullopt;
}

std::string defaultEndpoint(TanuAIProvider provider)
{
    switch (provider) {
    case TanuAIProvider::ollamaLocal:
        return "http://127.0.0.1:11434/api/chat";
    case TanuAIProvider::openAI:
        return "https://api.openai.com/v1/chat/completions";
    case TanuAIProvider::tanuforgeCredits:
        return "https://gateway.tanuforge.com/v1/ai/chat/completions";
    }
    return {};
}

std::string defaultModel(TanuAIProvider provider)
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

TanuAIConfig TanuAIConfig::make(TanuAIProvider provider, std::optional<std::string> endpointURL,
                                std::optional<std::string> model)
{
    TanuAIConfig config;
    config.provider = provider;
    config.endpointURL = endpointURL ? std::move(*endpointURL) : defaultEndpoint(provider);
    config.model = model ? std::move(*model) : defaultModel(provider);
    return config;
}

std::string displayName(PDFAIPresetAction preset)
{
    switch (preset) {
    case PDFAIPresetAction::summarize:
        return kit::tanuText("Summarize", "Özetle");
    case PDFAIPresetAction::keyClausesAndRisks:
        return kit::tanuText("Key Clauses / Risks", "Kritik Maddeler / Riskler");
    case PDFAIPresetAction::extractTablesCSV:
        return kit::tanuText("Extract Tables as CSV", "Tabloları CSV Çıkar");
    }
    return {};
}

StudioAssistantError::StudioAssistantError(std::string en, std::string tr)
    : std::runtime_error(en), en_(std::move(en)), tr_(std::move(tr))
{
}

std::string StudioAssistantError::localizedDescription(kit::TanuLanguage language) const
{
    return kit::tanuText(en_, tr_, language);
}

std::string StudioAssistant::extractCSVContent(const std::string& text)
{
    std::string trimmed = platform::unicode::trimmed(text);
    // Letter case of the fence marker only: ASCII folding keeps byte offsets.
    std::string lower = trimmed;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    const std::string fence = "```";
    std::size_t open = lower.find("```csv");
    std::size_t bodyStart = std::string::npos;
    if (open != std::string::npos)
        bodyStart = open + 6;
    else if ((open = trimmed.find(fence)) != std::string::npos)
        bodyStart = open + 3;
    if (bodyStart == std::string::npos)
        return trimmed;
    std::size_t close = trimmed.find(fence, bodyStart);
    if (close == std::string::npos)
        return trimmed;
    return platform::unicode::trimmed(std::string_view(trimmed).substr(bodyStart, close - bodyStart));
}

namespace {

class UnavailableAssistant : public StudioAssistant {
  public:
    std::string ask(const std::string&, const std::string&, const TanuAIConfig&, const std::optional<std::string>&,
                    kit::TanuLanguage) override
    {
        throw unavailable();
    }
    std::string runPreset(PDFAIPresetAction, const std::string&, const TanuAIConfig&, const std::optional<std::string>&,
                          kit::TanuLanguage) override
    {
        throw unavailable();
    }
    std::string loadAPIKey(TanuAIProvider provider) override
    {
        return kit::TanuKeychainStore::load(keychainService, std::string(rawValue(provider))).value_or("");
    }
    void saveAPIKey(const std::string& key, TanuAIProvider provider) override
    {
        std::string trimmed = platform::unicode::trimmed(key);
        if (trimmed.empty())
            deleteAPIKey(provider);
        else
            kit::TanuKeychainStore::save(trimmed, keychainService, std::string(rawValue(provider)));
    }
    void deleteAPIKey(TanuAIProvider provider) override
    {
        kit::TanuKeychainStore::remove(keychainService, std::string(rawValue(provider)));
    }

  private:
    static StudioAssistantError unavailable()
    {
        return {"The AI assistant is not available in this build.", "Yapay zeka asistanı bu sürümde kullanılamıyor."};
    }
};

} // namespace

std::shared_ptr<StudioAssistant> unavailableAssistant()
{
    return std::make_shared<UnavailableAssistant>();
}

} // namespace tanu::studio
