// The document assistant's operations and the stored studio settings.
#include "app/Models/StudioErrorText.h"
#include "app/Models/StudioWorkerPool.h"
#include "app/Models/VORUdovarViewModel.h"
#include "core/AI/PDFDocumentAIService.h"
#include "core/Engine/PDFRenderingUtilities.h"
#include "kit/Cloud/AI/TanuAIClientError.h"
#include "kit/Localization/TanuText.h"
#include "platform/io/FileIO.h"
#include "platform/json/Json.h"
#include "platform/unicode/Unicode.h"

#include <QThreadPool>

namespace tanu::studio {

using kit::tanuText;

// ---------------------------------------------------------------------------
// AI configuration and keys

void VORUdovarViewModel::updateAIConfig(const TanuAIConfig& config)
{
    // The provider is read before the new config goes in, because afterwards the old value is gone
    // and the comparison below would find no change. The store is updated before persistAIConfig,
    // which writes whatever the store holds. The key status is refreshed when the provider
    // differs; a change of model or endpoint under the same provider leaves it alone.
    TanuAIProvider before = assistant_->aiConfig().provider;
    assistant_->setAIConfig(config);
    persistAIConfig();
    if (config.provider != before)
        refreshAIKeyStatus();
}

// Choosing a provider replaces the whole config with the one make() builds for it, so settings of
// the previous provider do not carry over. Saving and the key status follow from updateAIConfig.
void VORUdovarViewModel::selectAIProvider(TanuAIProvider provider)
{
    updateAIConfig(TanuAIConfig::make(provider));
}

// Returns false when the service throws while storing the key; the error is then shown as a toast
// and the key status stays as it was. A true result also covers the blank key, which counts as a
// removal.
bool VORUdovarViewModel::saveAIKey(const std::string& key)
{
    try {
        const TanuAIConfig& config = assistant_->aiConfig();
        // The key is stored for the provider and endpoint of the current config, so a new provider
        // must be selected before its key is saved.
        services_.assistant->saveAPIKey(key, config.provider, config.endpointURL);
    } catch (...) {
        showToast(errorText(std::current_exception()), true);
        return false;
    }
    refreshAIKeyStatus();
    // A blank key removes the stored one: say so rather than "saved".
    if (platform::unicode::trimmed(key).empty())
        showToast(tanuText("API key removed from the keyring.", "API anahtarı anahtarlıktan silindi.", language_),
                  false);
    else
        showToast(tanuText("API key saved securely to the keyring.", "API anahtarı anahtarlığa güvenle kaydedildi.",
                           language_),
                  false);
    return true;
}

// Removes the key of the provider selected now. The status is read again after the deletion so
// that it reflects the keyring without the key.
void VORUdovarViewModel::clearAIKey()
{
    services_.assistant->deleteAPIKey(assistant_->aiConfig().provider);
    refreshAIKeyStatus();
    showToast(tanuText("API key removed from the keyring.", "API anahtarı anahtarlıktan silindi.", language_), false);
}

// ---------------------------------------------------------------------------
// Requests

namespace {

// Looks for the opening of a Markdown code block tagged csv. The match is case-sensitive: "```csv"
// counts, "```CSV" does not.
bool containsCSVFence(const std::string& text)
{
    return text.find("```csv") != std::string::npos;
}

} // namespace

// Runs a ready-made action on the active tab. The preset's display name stands as the user's
// message in the chat, and the answer is marked as CSV for the table extraction preset alone,
// whatever the text contains.
void VORUdovarViewModel::runAIPreset(PDFAIPresetAction preset)
{
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    startAssistantRequest(
        tab, displayName(preset),
        [preset](StudioAssistant& assistant, const std::string& text, const TanuAIConfig& config,
                 kit::TanuLanguage language) {
            return assistant.runPreset(preset, text, config, std::nullopt, language);
        },
        [preset](const std::string&) { return preset == PDFAIPresetAction::extractTablesCSV; });
}

// Sends a free question. Blank input is dropped before a message is added, and the trimmed text is
// used both for the chat and for the request.
void VORUdovarViewModel::sendAIQuestion(const std::string& question)
{
    std::string trimmed = platform::unicode::trimmed(question);
    if (trimmed.empty())
        return;
    TabPointer tab = activeTabPointer();
    if (!tab)
        return;
    // An answer is marked as CSV for either of two reasons: the question mentions csv in any
    // letter case, or the answer carries a csv block. "Export as CSV" is lowercased to "export as
    // csv" and so marks its answer even when that holds no block.
    bool askedForCSV = platform::unicode::lowercased(trimmed).find("csv") != std::string::npos;
    startAssistantRequest(
        tab, trimmed,
        [trimmed](StudioAssistant& assistant, const std::string& text, const TanuAIConfig& config,
                  kit::TanuLanguage language) { return assistant.ask(trimmed, text, config, std::nullopt, language); },
        [askedForCSV](const std::string& answer) { return askedForCSV || containsCSVFence(answer); });
}

// Shared path of presets and questions. It adds the user's message and marks the request as begun,
// then a worker extracts the text and calls the assistant, and a queued call back to the view
// model adds the answer or the error and ends the request. The request function runs on the
// worker, so it must use its arguments and not the view model; isCSVAnswer runs later, with the
// answer.
void VORUdovarViewModel::startAssistantRequest(const TabPointer& tab, const std::string& userText,
                                               AssistantRequest request,
                                               std::function<bool(const std::string&)> isCSVAnswer)
{
    // The document's text is read on the worker, from a document of its
    // own over the bytes the tab shows (none while it is locked).
    std::shared_ptr<const platform::Bytes> shown = tab->shownBytes();
    // Config and language are copied here, so a setting changed while the request runs does not
    // affect it.
    TanuAIConfig config = assistant_->aiConfig();
    kit::TanuLanguage language = language_;
    tab->appendAIMessage(
        {platform::Uuid::random(), AIChatMessage::Role::user, userText, services_.workspace->now(), false});
    // Paired with endRequest in the queued call below. The worker catches whatever the request
    // throws, so a failed request reaches that call as well.
    assistant_->beginRequest();
    std::shared_ptr<StudioAssistant> assistant = services_.assistant;
    // The worker may outlive the view model. The guarded pointer becomes null when the object is
    // destroyed, and the queued call tests it before touching any member.
    QPointer<VORUdovarViewModel> self(this);
    studioWorkerPool().start([self, tab, assistant, request = std::move(request), isCSVAnswer = std::move(isCSVAnswer),
                              shown = std::move(shown), config, language] {
        std::optional<std::string> answer;
        std::exception_ptr error;
        try {
            // The text stays empty when the tab had no bytes to show or the document cannot be
            // opened. The request is still made with that empty text.
            std::string text;
            if (shown)
                if (auto document = platform::PdfDocument::open(*shown))
                    text = core::PDFRenderingUtilities::extractAllText(*document);
            answer = request(*assistant, text, config, language);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, tab, answer, error, language, isCSVAnswer] {
                if (!self)
                    return;
                // A closed tab is not shown any more: the answer goes with it.
                if (self->isOpen(tab.get())) {
                    // Either the answer is set or the error is: a throw leaves the answer empty
                    // and fills the error. So the else branch has an exception to describe.
                    if (answer)
                        tab->appendAIMessage({platform::Uuid::random(), AIChatMessage::Role::assistant, *answer,
                                              self->services_.workspace->now(), isCSVAnswer(*answer)});
                    else
                        tab->appendAIMessage({platform::Uuid::random(), AIChatMessage::Role::error,
                                              self->assistantErrorText(error, language),
                                              self->services_.workspace->now(), false});
                }
                // Stands outside the open-tab test on purpose: closing the tab discards the
                // answer, but the request still has to be ended.
                self->assistant_->endRequest();
            },
            Qt::QueuedConnection);
    });
}

// Turns a stored exception back into text by rethrowing it and choosing on its type. Client errors
// are described in the language the request began with; others go through errorText. The pointer
// must not be null, since rethrowing a null one is undefined.
std::string VORUdovarViewModel::assistantErrorText(std::exception_ptr error, kit::TanuLanguage language) const
{
    try {
        std::rethrow_exception(error);
    } catch (const kit::TanuAIClientError& e) {
        return e.localizedDescription(language);
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// The CSV is taken out of the answer before the dialog opens, so the callback needs neither the
// answer nor the tab, which may be closed by then.
void VORUdovarViewModel::exportCSV(const std::string& answer)
{
    std::string content = core::PDFDocumentAIService::extractCSVContent(answer);
    PDFTabDocument* tab = activeTab();
    std::string base = (tab ? tab->title() : std::string("extracted-tables")) + "-tables";
    QPointer<VORUdovarViewModel> self(this);
    std::filesystem::path folder = tab ? tab->folder() : std::filesystem::path();
    services_.dialogs->saveCSV(
        PDFFileDialogs::suggestedCSVName(base), folder, [self, content](PDFFileDialogs::File file) {
            if (!self || !file)
                return;
            try {
                // The atomic write keeps a failed export from leaving a half-written file under
                // the chosen name. On failure the error toast is shown and the success toast is
                // skipped.
                platform::writeFileAtomically(*file, std::string_view(content));
            } catch (...) {
                self->showToast(errorText(std::current_exception()), true);
                return;
            }
            std::string name = file->filename().string();
            self->showToast(tanuText("Exported CSV to " + name + ".", "CSV dışa aktarıldı: " + name + "."), false);
        });
}

// ---------------------------------------------------------------------------
// Stored settings

void VORUdovarViewModel::persistAIConfig()
{
    // Writes the store's current config as JSON text under the key that loadPersistedAIConfig
    // reads. Call it after setAIConfig, or the old settings are saved again.
    services_.preferences->setData(aiConfigKey, platform::toBytes(assistant_->aiConfig().toJsonText()));
}

// Missing data and data that does not decode end the same way, with the default config for
// ollamaLocal, so a damaged setting does not stop the load.
TanuAIConfig VORUdovarViewModel::loadPersistedAIConfig(const platform::Preferences& preferences)
{
    auto data = preferences.data(aiConfigKey);
    if (auto config = data ? TanuAIConfig::decode(platform::toString(*data)) : std::nullopt)
        return *config;
    return TanuAIConfig::make(TanuAIProvider::ollamaLocal);
}

void VORUdovarViewModel::persistSignature()
{
    // No strokes means no signature, so the entry is removed instead of being stored as an empty
    // list.
    if (editing_->savedSignatureStrokes().empty()) {
        services_.preferences->remove(signatureKey);
        return;
    }
    std::string text = core::PDFNormalizedPoint::strokesToJson(editing_->savedSignatureStrokes()).dump();
    services_.preferences->setData(signatureKey, platform::toBytes(text));
}

// The strokes are emptied first; persistSignature then sees an empty list and removes the stored
// entry too.
void VORUdovarViewModel::clearSavedSignature()
{
    editing_->setSavedSignatureStrokes({});
    persistSignature();
}

// Reads back the JSON that persistSignature wrote. A missing entry or one that fails to parse
// gives an empty list, which makeEditItem treats as no signature drawn.
VORUdovarViewModel::Strokes VORUdovarViewModel::loadPersistedSignature(const platform::Preferences& preferences)
{
    auto data = preferences.data(signatureKey);
    if (!data)
        return {};
    try {
        return core::PDFNormalizedPoint::strokesFromJson(platform::Json::parse(platform::toString(*data)));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace tanu::studio
