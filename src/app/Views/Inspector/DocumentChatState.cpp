#include "app/Views/Inspector/DocumentChatState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "platform/unicode/Unicode.h"

namespace tanu::app {

namespace {

QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString DocumentChatState::providerName() const
{
    return model() ? QString::fromStdString(kit::displayName(model()->aiConfig().provider)) : QString();
}

QString DocumentChatState::providerIcon() const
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

QString DocumentChatState::modelName() const
{
    return model() ? QString::fromStdString(model()->aiConfig().model) : QString();
}

QVariantList DocumentChatState::presets() const
{
    QVariantList list;
    for (auto preset : core::allPDFAIPresetActions)
        list.append(QVariantMap{{"id", qtext(core::rawValue(preset))},
                                {"title", QString::fromStdString(core::displayName(preset))},
                                {"icon", qtext(core::systemIcon(preset))}});
    return list;
}

bool DocumentChatState::presetsEnabled() const
{
    return hasTab() && !isAIBusy() && !isLocked();
}

bool DocumentChatState::hasMessages() const
{
    return hasTab() && !tab()->aiMessages().empty();
}

QString DocumentChatState::emptyHint() const
{
    return t("Ask anything about this PDF or click a 1-click analyst action above. Text is safely chunked within "
             "token budgets.",
             "Bu PDF hakkında soru sorun veya yukarıdaki tek tık analiz araçlarından birini seçin. Metin güvenli "
             "parçalara bölünür.");
}

QVariantList DocumentChatState::messages() const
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

bool DocumentChatState::isAIBusy() const
{
    return model() && model()->isAIBusy();
}

bool DocumentChatState::sendEnabled() const
{
    if (!hasTab())
        return false;
    if (platform::unicode::trimmed(model()->aiQuestionInput()).empty())
        return false;
    return !isAIBusy() && !isLocked();
}

void DocumentChatState::openSettings()
{
    if (model())
        model()->setShowAIProviderConfig(true);
}

void DocumentChatState::closeSettings()
{
    if (model())
        model()->setShowAIProviderConfig(false);
}

void DocumentChatState::settingsShown()
{
    if (model())
        model()->refreshAIKeyStatus();
}

void DocumentChatState::runPreset(const QString& id)
{
    if (presetsEnabled())
        model()->runAIPresetByName(id);
}

void DocumentChatState::send()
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

void DocumentChatState::copyMessage(const QString& text)
{
    copyWithToast(text, "Copied to clipboard.", "Panoya kopyalandı.");
}

void DocumentChatState::exportCSV(const QString& text)
{
    if (model())
        model()->exportCSV(text.toStdString());
}

} // namespace tanu::app
