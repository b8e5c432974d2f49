#include "app/Views/Inspector/AskPaneState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "platform/unicode/Unicode.h"

namespace tanu::app {

namespace {

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString AskPaneState::providerName() const
{
    return model() ? QString::fromStdString(kit::displayName(model()->aiConfig().provider)) : QString();
}

QString AskPaneState::providerIcon() const
{
    if (!model())
        return QStringLiteral("sparkles");
    switch (model()->aiConfig().provider) {
    case kit::TanuAIProvider::ollamaLocal:
        return QStringLiteral("desktopcomputer");
    case kit::TanuAIProvider::openAI:
        return QStringLiteral("key.fill");
    case kit::TanuAIProvider::tanuforgeCredits:
        return QStringLiteral("sparkles");
    }
    return QStringLiteral("sparkles");
}

QString AskPaneState::modelName() const
{
    return model() ? QString::fromStdString(model()->aiConfig().model) : QString();
}

QVariantList AskPaneState::presets() const
{
    QVariantList list;
    for (auto preset : core::allPDFAIPresetActions)
        list.append(QVariantMap{{"id", qtext(core::rawValue(preset))},
                                {"title", QString::fromStdString(core::displayName(preset))},
                                {"icon", qtext(core::systemIcon(preset))}});
    return list;
}

bool AskPaneState::presetsEnabled() const
{
    return hasTab() && !isAIBusy() && !isLocked();
}

bool AskPaneState::hasMessages() const
{
    return hasTab() && !tab()->aiMessages().empty();
}

QString AskPaneState::emptyHint() const
{
    return t("Ask anything about this PDF or click a 1-click analyst action above. Text is safely chunked within "
             "token budgets.",
             "Bu PDF hakkında soru sorun veya yukarıdaki tek tık analiz araçlarından birini seçin. Metin güvenli "
             "parçalara bölünür.");
}

QVariantList AskPaneState::messages() const
{
    QVariantList list;
    if (!hasTab())
        return list;
    for (const auto& message : tab()->aiMessages()) {
        using Role = studio::AIChatMessage::Role;
        QString text = QString::fromStdString(message.text);
        bool answer = message.role == Role::assistant;
        QString role = answer ? QStringLiteral("assistant")
                              : (message.role == Role::user ? QStringLiteral("user") : QStringLiteral("error"));
        list.append(QVariantMap{{"id", QString::fromStdString(message.id.uuidString())},
                                {"role", role},
                                {"text", text},
                                {"showsActions", answer},
                                {"showsExport", answer && offersCSVExport(text, message.isCSVHint)}});
    }
    return list;
}

bool AskPaneState::isAIBusy() const
{
    return model() && model()->isAIBusy();
}

bool AskPaneState::sendEnabled() const
{
    if (!hasTab())
        return false;
    if (platform::unicode::trimmed(model()->aiQuestionInput()).empty())
        return false;
    return !isAIBusy() && !isLocked();
}

void AskPaneState::openSettings()
{
    if (model())
        model()->setShowAIProviderConfig(true);
}

void AskPaneState::closeSettings()
{
    if (model())
        model()->setShowAIProviderConfig(false);
}

void AskPaneState::settingsShown()
{
    if (model())
        model()->refreshAIKeyStatus();
}

void AskPaneState::runPreset(const QString& id)
{
    if (presetsEnabled())
        model()->runAIPresetByName(id);
}

void AskPaneState::send()
{
    if (!model())
        return;
    std::string question = model()->aiQuestionInput();
    if (!sendEnabled()) {
        // A blank question is dropped, as the model would; one that cannot
        // be sent yet stays in the field.
        if (platform::unicode::trimmed(question).empty())
            model()->setAiQuestionInput("");
        return;
    }
    model()->setAiQuestionInput("");
    model()->sendAIQuestion(question);
}

void AskPaneState::copyMessage(const QString& text)
{
    copyWithToast(text, "Copied to clipboard.", "Panoya kopyalandı.");
}

void AskPaneState::exportCSV(const QString& text)
{
    if (model())
        model()->exportCSV(text.toStdString());
}

} // namespace tanu::app
