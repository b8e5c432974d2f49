/*
 * Puts the engine's PDF document AI service behind the StudioAssistant interface, so that callers
 * depend on the interface alone. Questions and presets go through the service object that each
 * assistant owns, while the key calls go to static functions of the service and do not touch that
 * object. Nothing is caught here, so whatever the service throws reaches the caller.
 */
#include "app/Models/StudioAssistant.h"

#include "core/AI/PDFDocumentAIService.h"

namespace tanu::studio {

namespace {

class DocumentAssistant : public StudioAssistant {
  public:
    DocumentAssistant() : service_(12000, 4, kit::TanuAIClient()) {}
    std::string ask(const std::string& question, const std::string& documentText, const TanuAIConfig& config,
                    const std::optional<std::string>& apiKey, kit::TanuLanguage language) override
    {
        return service_.ask(question, documentText, config, apiKey, language);
    }
    std::string runPreset(PDFAIPresetAction preset, const std::string& documentText, const TanuAIConfig& config,
                          const std::optional<std::string>& apiKey, kit::TanuLanguage language) override
    {
        return service_.runPreset(preset, documentText, config, apiKey, language);
    }
    std::string loadAPIKey(TanuAIProvider provider) override
    {
        return core::PDFDocumentAIService::loadAPIKey(provider);
    }
    void saveAPIKey(const std::string& key, TanuAIProvider provider) override
    {
        core::PDFDocumentAIService::saveAPIKey(key, provider);
    }
    // Overridden as well because the base version drops the endpoint and saves the key for the
    // provider alone. Both overloads are declared here, since overriding just one would hide the
    // other from calls made on this class.
    void saveAPIKey(const std::string& key, TanuAIProvider provider, const std::string& endpointURL) override
    {
        core::PDFDocumentAIService::saveAPIKey(key, provider, endpointURL);
    }
    void deleteAPIKey(TanuAIProvider provider) override { core::PDFDocumentAIService::deleteAPIKey(provider); }

  private:
    core::PDFDocumentAIService service_;
};

} // namespace

// Each call builds a new assistant with its own service; share the returned pointer where one
// instance is wanted.
std::shared_ptr<StudioAssistant> StudioAssistant::documentAssistant()
{
    return std::make_shared<DocumentAssistant>();
}

} // namespace tanu::studio
