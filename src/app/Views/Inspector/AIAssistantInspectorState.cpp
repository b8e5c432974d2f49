/*
 * Turns the view model's assistant settings and the current tab's conversation into plain values
 * for the pane, and passes the pane's actions back to the model. Nothing is stored here: each
 * getter reads the model or tab anew, and the texts fall back to neutral values when there is no
 * model. The same rules that enable the buttons are checked again in the actions, so a call that
 * arrives while a request is running or the document is locked does not start another one.
 */
#include "app/Views/Inspector/AIAssistantInspectorState.h"

#include "app/Models/StudioQtValues.h"
#include "app/Models/VORUdovarViewModel.h"
#include "platform/unicode/Unicode.h"

namespace tanu::app {

using studio::qtext;

QString AIAssistantInspectorState::providerName() const
{
    return model() ? QString::fromStdString(kit::displayName(model()->assistant().aiConfig().provider)) : QString();
}

QString AIAssistantInspectorState::providerIcon() const
{
    if (!model())
        return QStringLiteral("sparkles");
    switch (model()->assistant().aiConfig().provider) {
    case kit::TanuAIProvider::ollamaLocal:
        return QStringLiteral("desktopcomputer");
    case kit::TanuAIProvider::openAI:
        return QStringLiteral("key.fill");
    case kit::TanuAIProvider::tanuforgeCredits:
        return QStringLiteral("sparkles");
    }
    // The switch has no default, so a compiler can warn when a provider is added without an icon;
    // this line catches a value outside the listed ones.
    return QStringLiteral("sparkles");
}

QString AIAssistantInspectorState::modelName() const
{
    return model() ? QString::fromStdString(model()->assistant().aiConfig().model) : QString();
}

// The list depends on neither model nor tab. Each id is the preset's raw value, and it is this
// string that comes back through runPreset.
QVariantList AIAssistantInspectorState::presets() const
{
    QVariantList list;
    for (auto preset : core::allPDFAIPresetActions)
        list.append(QVariantMap{{"id", qtext(core::rawValue(preset))},
                                {"title", QString::fromStdString(core::displayName(preset))},
                                {"icon", qtext(core::systemIcon(preset))}});
    return list;
}

bool AIAssistantInspectorState::presetsEnabled() const
{
    return hasTab() && !isAIBusy() && !isLocked();
}

bool AIAssistantInspectorState::hasMessages() const
{
    return hasTab() && !tab()->aiMessages().empty();
}

QString AIAssistantInspectorState::emptyHint() const
{
    return t("Ask anything about this PDF or click a 1-click analyst action above. Text is safely chunked within "
             "token budgets.",
             "Bu PDF hakkında soru sorun veya yukarıdaki tek tık analiz araçlarından birini seçin. Metin güvenli "
             "parçalara bölünür.");
}

QVariantList AIAssistantInspectorState::messages() const
{
    QVariantList list;
    if (!hasTab())
        return list;
    for (const auto& message : tab()->aiMessages()) {
        using Role = studio::AIChatMessage::Role;
        QString text = QString::fromStdString(message.text);
        bool answer = message.role == Role::assistant;
        // Any role other than assistant or user is shown as "error".
        QString role = answer ? QStringLiteral("assistant")
                              : (message.role == Role::user ? QStringLiteral("user") : QStringLiteral("error"));
        // Both action flags require an answer: "a, b" from the assistant offers the export because
        // of its comma, while the same text from the user does not.
        list.append(QVariantMap{{"id", QString::fromStdString(message.id.uuidString())},
                                {"role", role},
                                {"text", text},
                                {"showsActions", answer},
                                {"showsExport", answer && offersCSVExport(text, message.isCSVHint)}});
    }
    return list;
}

bool AIAssistantInspectorState::isAIBusy() const
{
    return model() && model()->assistant().isAIBusy();
}

bool AIAssistantInspectorState::sendEnabled() const
{
    // This test must come first, because the lines below use model() without a check of their own
    // and rely on a tab implying a model.
    if (!hasTab())
        return false;
    if (platform::unicode::trimmed(model()->assistant().aiQuestionInput()).empty())
        return false;
    return !isAIBusy() && !isLocked();
}

void AIAssistantInspectorState::openSettings()
{
    if (model())
        model()->assistant().setShowAIProviderConfig(true);
}

void AIAssistantInspectorState::closeSettings()
{
    if (model())
        model()->assistant().setShowAIProviderConfig(false);
}

void AIAssistantInspectorState::settingsShown()
{
    if (model())
        model()->refreshAIKeyStatus();
}

// The rule is tested again here and not left to the button's state; it also covers the missing
// model, since presetsEnabled needs a tab.
void AIAssistantInspectorState::runPreset(const QString& id)
{
    if (presetsEnabled())
        model()->runAIPresetByName(id);
}

void AIAssistantInspectorState::send()
{
    if (!model())
        return;
    // The question is copied before the field is cleared below; reading it afterwards would give
    // an empty string.
    std::string question = model()->assistant().aiQuestionInput();
    if (!sendEnabled()) {
        // A blank question is dropped, as the model would; one that cannot
        // be sent yet stays in the field.
        if (platform::unicode::trimmed(question).empty())
            model()->assistant().setAiQuestionInput("");
        return;
    }
    model()->assistant().setAiQuestionInput("");
    // The text is sent as typed; trimming is used only to detect a blank question.
    model()->sendAIQuestion(question);
}

void AIAssistantInspectorState::copyMessage(const QString& text)
{
    copyWithToast(text, "Copied to clipboard.", "Panoya kopyalandı.");
}

void AIAssistantInspectorState::exportCSV(const QString& text)
{
    if (model())
        model()->exportCSV(text.toStdString());
}

} // namespace tanu::app
