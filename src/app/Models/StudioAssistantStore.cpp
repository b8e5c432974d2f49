/*
 * Holds the assistant's settings and request count for the interface and emits changed() when they
 * are set. The key status is read lazily through the assistant and then cached until
 * refreshAIKeyStatus() is called. beginRequest() and endRequest() must be paired, also when a
 * request fails, or isAIBusy() gives the wrong answer.
 */
#include "app/Models/StudioAssistantStore.h"

#include "app/Models/StudioQtValues.h"
#include "platform/unicode/Unicode.h"

namespace tanu::studio {

StudioAssistantStore::StudioAssistantStore(std::shared_ptr<StudioAssistant> assistant, TanuAIConfig config,
                                           QObject* parent)
    : QObject(parent), assistant_(std::move(assistant)), aiConfig_(std::move(config))
{
}

// Leaves the cached key status as it is; after a change of provider, refreshAIKeyStatus() must
// follow to read the new provider's key.
void StudioAssistantStore::setAIConfig(TanuAIConfig config)
{
    assignAndAnnounce(*this, aiConfig_, std::move(config));
}

// Emits nothing, because hasSavedAIKey() calls it in the middle of a property read. A stored key
// of blanks alone counts as no key.
void StudioAssistantStore::readKeyStatus() const
{
    hasSavedAIKey_ = !platform::unicode::trimmed(assistant_->loadAPIKey(aiConfig_.provider)).empty();
    // Set after the lookup, so that if loadAPIKey() throws, the next hasSavedAIKey() asks again.
    keyStatusRead_ = true;
}

void StudioAssistantStore::refreshAIKeyStatus()
{
    readKeyStatus();
    emit changed();
}

void StudioAssistantStore::beginRequest()
{
    ++requestsInFlight_;
    emit changed();
}

void StudioAssistantStore::endRequest()
{
    --requestsInFlight_;
    emit changed();
}

void StudioAssistantStore::setAiQuestionInput(std::string value)
{
    assignAndAnnounce(*this, aiQuestionInput_, std::move(value));
}

void StudioAssistantStore::setShowAIProviderConfig(bool value)
{
    assignAndAnnounce(*this, showAIProviderConfig_, value);
}

} // namespace tanu::studio
