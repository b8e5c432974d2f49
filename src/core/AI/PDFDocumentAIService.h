#pragma once

#include "core/AI/PDFAIPresetAction.h"
#include "kit/Cloud/AI/TanuAIClient.h"
#include "kit/Cloud/AI/TanuAIConfig.h"
#include "kit/Localization/TanuLanguage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::core {

// The PDF document assistant: answers a question about a document's text
// with the configured language model.
//
// The text is cut into chunks of at most maxChunkCharacters user-perceived
// characters (at paragraph breaks where it can). A text that fits one chunk
// costs one request; a longer one costs one request per part (at most
// maxChunksPerRequest parts) and one more that merges the partial answers.
// When the document has more chunks than one question may send, the answer
// ends with a line that says which pages (or how much of the text) it covers.
//
// Calls from the studio's model (run them on a worker; every call blocks
// until its requests are answered):
//   PDFDocumentAIService assistant(12000, 4, kit::TanuAIClient(account));
//   std::string answer = assistant.ask(question, documentText, config, std::nullopt, language, isCancelled);
//   std::string table  = PDFDocumentAIService::extractCSVContent(
//       assistant.runPreset(PDFAIPresetAction::extractTablesCSV, documentText, config, std::nullopt, language));
//   PDFDocumentAIService::saveAPIKey(typedKey, kit::TanuAIProvider::openAI);
//
// ask and runPreset throw VORUdovarError::noTextToAnalyze for a text that is
// blank (no request is sent), and pass on the first request's error
// unchanged (kit::TanuAIClientError, platform::HttpError; cancellation
// through isCancelled is an HttpError of kind cancelled); no partial answer
// is returned. Requests run strictly one after another.
//
// The record is immutable and keeps nothing between calls; it logs nothing.
class PDFDocumentAIService {
  public:
    // Values below 1000 and 1 are raised to them.
    PDFDocumentAIService(int maxChunkCharacters, int maxChunksPerRequest, kit::TanuAIClient client);

    int maxChunkCharacters() const { return maxChunkCharacters_; }
    int maxChunksPerRequest() const { return maxChunksPerRequest_; }
    const kit::TanuAIClient& client() const { return client_; }

    // The chunks of the trimmed text in document order; none for a blank text.
    std::vector<std::string> chunkText(std::string_view text) const;

    // The answer to the question (inserted as given, not trimmed).
    std::string ask(const std::string& question, std::string_view documentText, const kit::TanuAIConfig& config,
                    const std::optional<std::string>& apiKey, kit::TanuLanguage language,
                    const std::function<bool()>& isCancelled = {}) const;
    // ask with the preset's fixed question in the given language.
    std::string runPreset(PDFAIPresetAction preset, std::string_view documentText, const kit::TanuAIConfig& config,
                          const std::optional<std::string>& apiKey, kit::TanuLanguage language,
                          const std::function<bool()>& isCancelled = {}) const;

    // The CSV inside the reply's first ```csv (any case) or ``` fence; the
    // trimmed reply when there is no complete fence.
    static std::string extractCSVContent(std::string_view reply);

    // The user's own API keys in the secret store: service keychainService,
    // account the provider's raw value, the trimmed key as data.
    static constexpr const char* keychainService = "com.tanuforge.tanupdf.ai";
    // Stores the trimmed key (throws platform::KeychainError when the store
    // refuses); a blank key removes the stored one instead and never throws.
    // The key is kept for the origin of `endpointURL` (the provider's default
    // endpoint when none is given): requests to any other origin never get it.
    static void saveAPIKey(const std::string& key, kit::TanuAIProvider provider,
                           const std::optional<std::string>& endpointURL = std::nullopt);
    // The stored key; empty when there is none.
    static std::string loadAPIKey(kit::TanuAIProvider provider);
    // The origin ("https://host:port") the stored key belongs to.
    static std::string keyOrigin(kit::TanuAIProvider provider);
    // Removes the stored key; failures are ignored.
    static void deleteAPIKey(kit::TanuAIProvider provider);
    // The key a request carries: a non-blank explicit key (trimmed), else for
    // openAI the stored openAI key, else none.
    static std::optional<std::string> resolvedAPIKey(kit::TanuAIProvider provider,
                                                     const std::optional<std::string>& explicitKey);
    // The same for a setting: the stored key only goes to the origin it was
    // saved for, and an OpenAI-compatible server on this machine never gets it.
    static std::optional<std::string> resolvedAPIKey(const kit::TanuAIConfig& config,
                                                     const std::optional<std::string>& explicitKey);

  private:
    int maxChunkCharacters_;
    int maxChunksPerRequest_;
    kit::TanuAIClient client_;
};

} // namespace tanu::core
