#pragma once

#include "app/Models/StudioAssistant.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace tanu::studio {

// The document assistant's side of the studio: the provider, its address and
// model, whether the keyring holds the provider's key, the requests running,
// the question being typed and whether the provider settings are asked for.
// The model runs the requests and changes the settings through here.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's.
class StudioAssistantStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasSavedAIKey READ hasSavedAIKey NOTIFY changed)
    Q_PROPERTY(bool isAIBusy READ isAIBusy NOTIFY changed)
    Q_PROPERTY(QString aiProvider READ aiProviderText NOTIFY changed)
    Q_PROPERTY(QString aiEndpointURL READ aiEndpointURLText NOTIFY changed)
    Q_PROPERTY(QString aiModel READ aiModelText NOTIFY changed)
    Q_PROPERTY(QString aiQuestionInput READ aiQuestionInputText WRITE setAiQuestionInputText NOTIFY changed)
    Q_PROPERTY(bool showAIProviderConfig READ showAIProviderConfig WRITE setShowAIProviderConfig NOTIFY changed)

  public:
    // Keys are looked up through `assistant`.
    StudioAssistantStore(std::shared_ptr<StudioAssistant> assistant, TanuAIConfig config, QObject* parent);

    const TanuAIConfig& aiConfig() const { return aiConfig_; }
    void setAIConfig(TanuAIConfig config);
    // The keyring is asked when the key's status is first wanted, not at
    // start: the secret service may take long to answer or to start.
    bool hasSavedAIKey() const
    {
        if (!keyStatusRead_)
            readKeyStatus();
        return hasSavedAIKey_;
    }
    // Asks the keyring again.
    void refreshAIKeyStatus();
    bool isAIBusy() const { return requestsInFlight_ > 0; }
    // Counted, so that the first of two requests to end does not clear isAIBusy.
    void beginRequest();
    void endRequest();
    const std::string& aiQuestionInput() const { return aiQuestionInput_; }
    void setAiQuestionInput(std::string value);
    bool showAIProviderConfig() const { return showAIProviderConfig_; }
    void setShowAIProviderConfig(bool value);

    QString aiProviderText() const { return QString::fromStdString(std::string(kit::rawValue(aiConfig_.provider))); }
    QString aiEndpointURLText() const { return QString::fromStdString(aiConfig_.endpointURL); }
    QString aiModelText() const { return QString::fromStdString(aiConfig_.model); }
    QString aiQuestionInputText() const { return QString::fromStdString(aiQuestionInput_); }
    void setAiQuestionInputText(const QString& value) { setAiQuestionInput(value.toStdString()); }

  signals:
    void changed();

  private:
    void readKeyStatus() const;

    std::shared_ptr<StudioAssistant> assistant_;
    TanuAIConfig aiConfig_;
    mutable bool hasSavedAIKey_ = false;
    mutable bool keyStatusRead_ = false;
    int requestsInFlight_ = 0;
    std::string aiQuestionInput_;
    bool showAIProviderConfig_ = false;
};

} // namespace tanu::studio
