#pragma once

#include "TanuAIModelFilterCategory.h"
#include "TanuUnifiedModelRowItem.h"
#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/Catalog/TanuAIModelCatalogStore.h"
#include "kit/Cloud/AI/TanuAIConfig.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tanu::kit::ui {

class TanuLanguageState;

// The state and rules of the unified AI settings card. The card edits an AI
// setting its host owns: the host writes `provider`, `endpointURL` and
// `model` (and `hasSavedAPIKey`), and every change the card makes arrives as
// one `configEdited` with the whole new setting; the card stores nothing and
// never touches the secret store. The model list is built from the catalog
// store whenever it or the language changes; everything else (marks,
// filters, texts) is derived on every read. `changed()` follows both stores,
// the language and every assignment.
class TanuAIUnifiedSettingsUIState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs from the card's host.
    Q_PROPERTY(
        tanu::kit::ui::TanuCreditsAccountStore* creditsStore READ creditsStore WRITE setCreditsStore NOTIFY changed)
    Q_PROPERTY(
        tanu::kit::ui::TanuAIModelCatalogStore* catalogStore READ catalogStore WRITE setCatalogStore NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(QString endpointURL READ endpointURL WRITE setEndpointURL NOTIFY changed)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(bool hasSavedAPIKey READ hasSavedAPIKey WRITE setHasSavedAPIKey NOTIFY changed)
    // The card's own flags and input.
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY changed)
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY changed)
    Q_PROPERTY(QString apiKeyFeedback READ apiKeyFeedback NOTIFY changed)
    Q_PROPERTY(QString apiKeyFeedbackRole READ apiKeyFeedbackRole NOTIFY changed)
    Q_PROPERTY(bool showBudgetEditor READ showBudgetEditor WRITE setShowBudgetEditor NOTIFY changed)
    Q_PROPERTY(bool showAllModels READ showAllModels WRITE setShowAllModels NOTIFY changed)
    Q_PROPERTY(bool showOwnKeySection READ showOwnKeySection WRITE setShowOwnKeySection NOTIFY changed)
    Q_PROPERTY(bool showAdvancedSettings READ showAdvancedSettings WRITE setShowAdvancedSettings NOTIFY changed)
    // Derived.
    Q_PROPERTY(QString resolvedLanguage READ resolvedLanguage NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(QString allModelsTitle READ allModelsTitle NOTIFY changed)
    Q_PROPERTY(QVariantList filteredRows READ filteredRows NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY changed)
    Q_PROPERTY(QVariantList quickPicks READ quickPicks NOTIFY changed)
    Q_PROPERTY(QString activeText READ activeText NOTIFY changed)
    Q_PROPERTY(QVariantList providerTiles READ providerTiles NOTIFY changed)
    Q_PROPERTY(bool canSaveKey READ canSaveKey NOTIFY changed)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY changed)
    Q_PROPERTY(QString catalogStatusText READ catalogStatusText NOTIFY changed)
    Q_PROPERTY(QString endpointPlaceholder READ endpointPlaceholder NOTIFY changed)
    Q_PROPERTY(QString modelPlaceholder READ modelPlaceholder NOTIFY changed)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY changed)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY changed)
    Q_PROPERTY(bool showsBudgetSummary READ showsBudgetSummary NOTIFY changed)
    Q_PROPERTY(bool showsSpendingLink READ showsSpendingLink NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)

  public:
    explicit TanuAIUnifiedSettingsUIState(QObject* parent = nullptr);

    TanuCreditsAccountStore* creditsStore() const { return creditsStore_; }
    void setCreditsStore(TanuCreditsAccountStore* store);
    TanuAIModelCatalogStore* catalogStore() const { return catalogStore_; }
    void setCatalogStore(TanuAIModelCatalogStore* store);
    QString language() const { return language_; }
    void setLanguage(const QString& tag);
    TanuLanguage lang() const;
    QString resolvedLanguage() const;

    // The host's setting; an unknown provider text reads as the local one.
    TanuAIConfig config() const { return config_; }
    QString provider() const;
    void setProvider(const QString& raw);
    QString endpointURL() const { return QString::fromStdString(config_.endpointURL); }
    void setEndpointURL(const QString& url);
    QString model() const { return QString::fromStdString(config_.model); }
    void setModel(const QString& model);
    bool hasSavedAPIKey() const { return hasSavedAPIKey_; }
    void setHasSavedAPIKey(bool saved);

    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    QString selectedCategory() const { return QString::fromUtf8(rawValue(category_).data()); }
    void setSelectedCategory(const QString& raw);
    QString apiKeyInput() const { return apiKeyInput_; }
    void setApiKeyInput(const QString& input);
    QString apiKeyFeedback() const { return apiKeyFeedback_.value_or(QString()); }
    QString apiKeyFeedbackRole() const { return feedbackIsFailure_ ? "warning" : "success"; }
    bool showBudgetEditor() const { return showBudgetEditor_; }
    void setShowBudgetEditor(bool shown);
    bool showAllModels() const { return showAllModels_; }
    void setShowAllModels(bool shown);
    bool showOwnKeySection() const { return showOwnKeySection_; }
    void setShowOwnKeySection(bool shown);
    bool showAdvancedSettings() const { return showAdvancedSettings_; }
    void setShowAdvancedSettings(bool shown);

    // The unified list as last built.
    const std::vector<TanuUnifiedModelRowItem>& rows() const;
    int rowCount() const { return static_cast<int>(rows().size()); }
    QString allModelsTitle() const;
    // One map per row that passes the category and the query: id, name,
    // vendor, summary, badges, chips ({text, role}) and `selected`.
    QVariantList filteredRows() const;
    // {raw, title, selected} per chip.
    QVariantList categories() const;
    // {id, title, badge, badgeRole, description, name, selected} per tile.
    QVariantList quickPicks() const;
    QString activeText() const;
    // {provider, title, subtitle, icon, selected} per tile.
    QVariantList providerTiles() const;
    bool canSaveKey() const;
    QString keyPlaceholder() const;
    QString catalogStatusText() const;
    QString endpointPlaceholder() const;
    QString modelPlaceholder() const;
    bool isSignedIn() const;
    bool isConnected() const;
    bool showsBudgetSummary() const;
    bool showsSpendingLink() const;
    QString lastError() const;

    Q_INVOKABLE QString t(const QString& en, const QString& tr) const;
    // The card came on screen: the account when its data is five minutes
    // old, then the catalog and the local models (not forced).
    Q_INVOKABLE void appeared();
    // Picks the row of that id (a quick pick or a model row).
    Q_INVOKABLE void applyModelSelection(const QString& rowId);
    Q_INVOKABLE bool isRowSelected(const QString& rowId) const;
    // A provider tile: the provider's defaults, no key feedback, its chip.
    Q_INVOKABLE void selectProvider(const QString& raw);
    // The manual fields: the setting with only that field replaced, as typed.
    Q_INVOKABLE void editEndpoint(const QString& text);
    Q_INVOKABLE void editModel(const QString& text);
    Q_INVOKABLE void updateModelList();
    Q_INVOKABLE void openTopUpPage();
    Q_INVOKABLE void openBudgetsPage();

    // Own key. The trimmed input (empty: nothing to save).
    Q_INVOKABLE QString trimmedKeyInput() const;
    // The host said whether it stored the key: only then is the field
    // cleared and the key reported saved; otherwise the key stays typed.
    Q_INVOKABLE void finishKeySave(bool stored);
    Q_INVOKABLE void finishKeyClear(bool removed);

  signals:
    void changed();
    // The whole new AI setting, for the host to store.
    void configEdited(const QString& provider, const QString& endpointURL, const QString& model);

  private:
    void edit(const TanuAIConfig& config);
    void rebuildRows();
    const TanuUnifiedModelRowItem* row(const QString& id) const;
    QVariantMap chipMap(const std::string& text, const std::string& role) const;

    QPointer<TanuCreditsAccountStore> creditsStore_;
    QPointer<TanuAIModelCatalogStore> catalogStore_;
    QMetaObject::Connection creditsConnection_;
    QMetaObject::Connection catalogConnection_;
    QString language_;
    TanuLanguageState* languageState_ = nullptr;
    TanuAIConfig config_;
    bool hasSavedAPIKey_ = false;

    QString searchQuery_;
    TanuAIModelFilterCategory category_ = TanuAIModelFilterCategory::all;
    QString apiKeyInput_;
    std::optional<QString> apiKeyFeedback_;
    bool feedbackIsFailure_ = false;
    bool showBudgetEditor_ = false;
    bool showAllModels_ = false;
    bool showOwnKeySection_ = false;
    bool showAdvancedSettings_ = false;

    std::vector<TanuUnifiedModelRowItem> rows_;
};

} // namespace tanu::kit::ui
