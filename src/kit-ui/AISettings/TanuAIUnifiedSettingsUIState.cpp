/*
 * Holds the state of the AI settings view and prepares it for display as Qt strings, lists and
 * maps. Catalog, discovered local models and language feed rows_, which is rebuilt when one of
 * them changes; the list, quick picks and texts are then computed from rows_ and config_ when
 * read. The setters store a value and emit changed(), whereas user edits go out through
 * configEdited and leave config_ as it is. Both stores are optional, and each use has an answer
 * for a missing one.
 */
#include "TanuAIUnifiedSettingsUIState.h"

#include "TanuAIModelRowChips.h"
#include "TanuAIModelSelection.h"
#include "TanuUnifiedCatalogBuilder.h"
#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Cloud/Account/TanuDistributionChannel.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <QVariantMap>
#include <fmt/format.h>

namespace tanu::kit::ui {

namespace {
QString q(const std::string& s)
{
    return QString::fromStdString(s);
}
} // namespace

TanuAIUnifiedSettingsUIState::TanuAIUnifiedSettingsUIState(QObject* parent)
    : QObject(parent), languageState_(new TanuLanguageState(this)),
      config_(TanuAIConfig::make(TanuAIProvider::ollamaLocal))
{
    // The rows are built for one language, so they must be rebuilt before changed() tells readers
    // to fetch them again.
    connect(languageState_, &TanuLanguageState::changed, this, [this] {
        rebuildRows();
        emit changed();
    });
    rebuildRows();
}

void TanuAIUnifiedSettingsUIState::setCreditsStore(TanuCreditsAccountStore* store)
{
    // The old connection has to go first, or the previous store would keep triggering changed().
    // Passing null just detaches the store.
    disconnect(creditsConnection_);
    creditsStore_ = store;
    // The store's signal is passed straight on. Rows are not rebuilt, because they take nothing
    // from the credits account.
    if (store)
        creditsConnection_ =
            connect(store, &TanuCreditsAccountStore::changed, this, &TanuAIUnifiedSettingsUIState::changed);
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setCatalogStore(TanuAIModelCatalogStore* store)
{
    disconnect(catalogConnection_);
    catalogStore_ = store;
    if (store)
        catalogConnection_ = connect(store, &TanuAIModelCatalogStore::changed, this, [this] {
            // Rebuild first, then announce: readers of changed() go straight to rows_.
            rebuildRows();
            emit changed();
        });
    // Also runs for a null store, which replaces the previous store's rows with those built from
    // an empty catalog.
    rebuildRows();
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setLanguage(const QString& tag)
{
    language_ = tag;
    rebuildRows();
    emit changed();
}

TanuLanguage TanuAIUnifiedSettingsUIState::lang() const
{
    // Derived from the stored tag on each call, so there is no second copy of the language to keep
    // in step.
    return TanuLanguageState::languageOf(language_);
}

QString TanuAIUnifiedSettingsUIState::resolvedLanguage() const
{
    return q(std::string(lang().rawValue()));
}

QString TanuAIUnifiedSettingsUIState::t(const QString& en, const QString& tr) const
{
    return q(tanuText(en.toStdString(), tr.toStdString(), lang()));
}

QString TanuAIUnifiedSettingsUIState::provider() const
{
    return q(std::string(rawValue(config_.provider)));
}

void TanuAIUnifiedSettingsUIState::setProvider(const QString& raw)
{
    // An unknown name falls back to local Ollama, unlike selectProvider, which ignores it.
    // Endpoint and model keep their values, so a caller that switches provider sets all three.
    config_.provider = tanuAIProviderFromRawValue(raw.toStdString()).value_or(TanuAIProvider::ollamaLocal);
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setEndpointURL(const QString& url)
{
    config_.endpointURL = url.toStdString();
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setModel(const QString& model)
{
    // Like the other setters here, this emits changed() even if the value is the same. A handler
    // of changed() that calls a setter without comparing first would call itself again.
    config_.model = model.toStdString();
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setHasSavedAPIKey(bool saved)
{
    hasSavedAPIKey_ = saved;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setSearchQuery(const QString& query)
{
    // Nothing is filtered here; filteredRows applies the query when it is read.
    searchQuery_ = query;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setSelectedCategory(const QString& raw)
{
    // An unknown name leaves the current category in place, though changed() is still emitted.
    if (auto category = tanuAIModelFilterCategoryFromRawValue(raw.toStdString()))
        category_ = *category;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setApiKeyInput(const QString& input)
{
    apiKeyInput_ = input;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setShowBudgetEditor(bool shown)
{
    showBudgetEditor_ = shown;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setShowAllModels(bool shown)
{
    showAllModels_ = shown;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setShowOwnKeySection(bool shown)
{
    showOwnKeySection_ = shown;
    emit changed();
}

void TanuAIUnifiedSettingsUIState::setShowAdvancedSettings(bool shown)
{
    showAdvancedSettings_ = shown;
    emit changed();
}

// ---- Rows ------------------------------------------------------------------

void TanuAIUnifiedSettingsUIState::rebuildRows()
{
    // Used in place of a missing catalog store, so that the builder gets valid input in either
    // case.
    static const TanuAIModelCatalogDocument empty;
    static const std::vector<TanuAIDiscoveredLocalModel> none;
    // Replaces the whole vector. Pointers from row() and the positions in quick picks belong to
    // the old content and must not be kept across this call.
    rows_ = TanuUnifiedCatalogBuilder::buildRows(catalogStore_ ? catalogStore_->document() : empty,
                                                 catalogStore_ ? catalogStore_->discoveredLocalModels() : none, lang());
}

const std::vector<TanuUnifiedModelRowItem>& TanuAIUnifiedSettingsUIState::rows() const
{
    return rows_;
}

const TanuUnifiedModelRowItem* TanuAIUnifiedSettingsUIState::row(const QString& id) const
{
    // An exact comparison of the id, case included, in contrast to the model matching in
    // TanuAIModelSelection. The returned pointer lasts only until the next rebuild, and null means
    // that no row has this id.
    const std::string wanted = id.toStdString();
    for (const auto& r : rows_)
        if (r.id == wanted)
            return &r;
    return nullptr;
}

QVariantMap TanuAIUnifiedSettingsUIState::chipMap(const std::string& text, const std::string& role) const
{
    return {{"text", q(text)}, {"role", q(role)}};
}

QString TanuAIUnifiedSettingsUIState::allModelsTitle() const
{
    const auto n = fmt::format("{}", rows_.size());
    return q(tanuText("Browse & search all models (" + n + " models)", "Tüm modelleri gör ve ara (" + n + " model)",
                      lang()));
}

QVariantList TanuAIUnifiedSettingsUIState::filteredRows() const
{
    QVariantList out;
    const std::string query = searchQuery_.toStdString();
    for (const auto& r : rows_) {
        // Category and search text must both be accepted by the row itself; the rows that pass
        // keep their order.
        if (!r.matches(category_, query))
            continue;
        QVariantList chips;
        // The price chip is there for every row, so it always comes first. The memory and
        // capability chips follow only when they have something to say.
        const auto tier = TanuAIModelRowChips::priceTier(r, lang());
        chips.push_back(chipMap(tier.text, tier.role));
        if (auto memory = TanuAIModelRowChips::memoryChip(r))
            chips.push_back(chipMap(memory->text, memory->role));
        if (auto capability = TanuAIModelRowChips::capabilityChip(r, lang()))
            chips.push_back(chipMap(capability->text, capability->role));
        QVariantList badges;
        if (r.isManagedAutoRouter)
            badges.push_back(chipMap(tanuText("Recommended", "Önerilen", lang()), "accent"));
        if (r.isInstalledLocally)
            badges.push_back(chipMap(tanuText("Ready Locally", "Yerelde Hazır", lang()), "success"));
        // The keys are the names by which a reader of the list finds the values, so renaming one
        // has to be matched where the map is read.
        out.push_back(QVariantMap{{"id", q(r.id)},
                                  {"name", q(r.displayName)},
                                  {"vendor", q(r.vendor)},
                                  {"summary", q(r.summaryText)},
                                  {"badges", badges},
                                  {"chips", chips},
                                  {"selected", TanuAIModelSelection::isRowSelected(r, config_.model)}});
    }
    return out;
}

QVariantList TanuAIUnifiedSettingsUIState::categories() const
{
    QVariantList out;
    // data() passes on no length, so fromUtf8 reads up to the terminating zero. This works because
    // rawValue returns views of whole string literals; a view into a longer text would run past
    // its end.
    for (auto c : allTanuAIModelFilterCategories)
        out.push_back(QVariantMap{{"raw", QString::fromUtf8(rawValue(c).data())},
                                  {"title", q(title(c, lang()))},
                                  {"selected", c == category_}});
    return out;
}

QVariantList TanuAIUnifiedSettingsUIState::quickPicks() const
{
    QVariantList out;
    // The picks are resolved from rows_ on each read, which keeps rowIndex valid for the lookup in
    // the next line.
    for (const auto& pick : TanuAIQuickPicks::resolve(rows_, lang())) {
        const auto& r = rows_[pick.rowIndex];
        const bool selected = TanuAIModelSelection::isRowSelected(r, config_.model);
        // For the configured model, the "Selected" badge and its colour replace the pick's own
        // badge. Several tiles can be marked at once if they share a row.
        out.push_back(
            QVariantMap{{"id", q(r.id)},
                        {"title", q(pick.title)},
                        {"badge", selected ? q("✓ " + tanuText("Selected", "Seçili", lang())) : q(pick.badge)},
                        {"badgeRole", selected ? QString("success") : q(pick.badgeRole)},
                        {"description", q(pick.description)},
                        {"name", q(r.displayName)},
                        {"selected", selected}});
    }
    return out;
}

QString TanuAIUnifiedSettingsUIState::activeText() const
{
    return q(tanuText("Active", "Aktif", lang()) + ": " + TanuAIModelSelection::activeName(rows_, config_.model));
}

bool TanuAIUnifiedSettingsUIState::isRowSelected(const QString& rowId) const
{
    const auto* r = row(rowId);
    // The null test comes first, so an unknown id counts as not selected.
    return r && TanuAIModelSelection::isRowSelected(*r, config_.model);
}

// ---- Operations ------------------------------------------------------------

void TanuAIUnifiedSettingsUIState::edit(const TanuAIConfig& config)
{
    // Only announces the wanted configuration. config_ changes through setProvider, setEndpointURL
    // and setModel, so the selection marks move once the new values are set there.
    emit configEdited(q(std::string(rawValue(config.provider))), q(config.endpointURL), q(config.model));
}

void TanuAIUnifiedSettingsUIState::applyModelSelection(const QString& rowId)
{
    static const TanuAIModelCatalogDocument empty;
    // An id without a row does nothing. Without a catalog store the empty document lists no
    // providers, so the fixed endpoints are used.
    if (const auto* r = row(rowId))
        edit(TanuAIModelSelection::applyModelSelection(*r, config_, catalogStore_ ? catalogStore_->document() : empty));
}

void TanuAIUnifiedSettingsUIState::selectProvider(const QString& raw)
{
    // Parsed before anything is touched, so an unknown name leaves the configuration, the feedback
    // and the category alone.
    const auto provider = tanuAIProviderFromRawValue(raw.toStdString());
    if (!provider)
        return;
    edit(TanuAIModelSelection::providerDefaults(*provider));
    // A message about the key belongs to the previous choice of provider and is dropped.
    apiKeyFeedback_.reset();
    // Moves the filter to the chosen provider. For Ollama that is "installed" if the store has
    // found local models, otherwise "local", which is also the result without a store.
    category_ = TanuAIModelSelection::categoryForProvider(
        *provider, catalogStore_ && !catalogStore_->discoveredLocalModels().empty());
    // Comes last so that readers see the cleared message and the new category together.
    emit changed();
}

void TanuAIUnifiedSettingsUIState::editEndpoint(const QString& text)
{
    // Works on a copy because configEdited carries all three values: provider and model go out
    // unchanged beside the new endpoint.
    auto config = config_;
    config.endpointURL = text.toStdString();
    edit(config);
}

void TanuAIUnifiedSettingsUIState::editModel(const QString& text)
{
    auto config = config_;
    config.model = text.toStdString();
    edit(config);
}

void TanuAIUnifiedSettingsUIState::appeared()
{
    // Both stores decide for themselves: the account refreshes only when its
    // data is five minutes old, the catalog within its freshness window.
    if (creditsStore_)
        creditsStore_->refreshIfStale(300);
    if (catalogStore_)
        catalogStore_->refresh(false, true);
}

void TanuAIUnifiedSettingsUIState::updateModelList()
{
    // Passes true as the first argument where appeared() passes false and leaves the decision to
    // the freshness window.
    if (catalogStore_)
        catalogStore_->refresh(true, true);
}

void TanuAIUnifiedSettingsUIState::openTopUpPage()
{
    if (creditsStore_)
        creditsStore_->openTopUpPage(lang());
}

void TanuAIUnifiedSettingsUIState::openBudgetsPage()
{
    if (creditsStore_)
        creditsStore_->openBudgetsPage(lang());
}

// ---- Own key ---------------------------------------------------------------

QString TanuAIUnifiedSettingsUIState::trimmedKeyInput() const
{
    return q(platform::unicode::trimmed(apiKeyInput_.toStdString()));
}

bool TanuAIUnifiedSettingsUIState::canSaveKey() const
{
    // Input made only of spaces counts as empty and cannot be saved.
    return !trimmedKeyInput().isEmpty();
}

// Takes the outcome of a save done elsewhere and turns it into a message. The typed key is cleared
// only on success, so after a failure it is still there for another try. hasSavedAPIKey_ is not
// touched; setHasSavedAPIKey does that.
void TanuAIUnifiedSettingsUIState::finishKeySave(bool stored)
{
    feedbackIsFailure_ = !stored;
    if (stored) {
        apiKeyInput_.clear();
        apiKeyFeedback_ = t("API key saved.", "API anahtarı kaydedildi.");
    } else {
        apiKeyFeedback_ = t("The API key was not saved.", "API anahtarı kaydedilmedi.");
    }
    emit changed();
}

void TanuAIUnifiedSettingsUIState::finishKeyClear(bool removed)
{
    feedbackIsFailure_ = !removed;
    // Unlike after a failed save, the typed text is dropped whether or not the removal worked.
    apiKeyInput_.clear();
    apiKeyFeedback_ = removed ? t("API key removed.", "API anahtarı silindi.")
                              : t("The API key could not be removed.", "API anahtarı silinemedi.");
    emit changed();
}

QString TanuAIUnifiedSettingsUIState::keyPlaceholder() const
{
    if (hasSavedAPIKey_)
        return t("Saved in the keyring — enter a new key to replace…",
                 "Anahtarlıkta kayıtlı — değiştirmek için yeni anahtar girin…");
    return "sk-…";
}

QVariantList TanuAIUnifiedSettingsUIState::providerTiles() const
{
    // Under the App Store channel the credits tile shows a plain description in place of the
    // portal's host name.
    const bool appStore = TanuDistributionChannel::current() == TanuDistributionChannel::appStore;
    struct Tile {
        TanuAIProvider provider;
        QString title, subtitle;
        const char* icon;
    };
    const Tile tiles[] = {
        {TanuAIProvider::tanuforgeCredits, t("Tanuforge Credits", "Tanuforge Kredisi"),
         appStore ? t("Shared Cloud Wallet", "Ortak Bulut Cüzdanı") : q(portalHost()), "sparkles"},
        {TanuAIProvider::openAI, t("Own API Key", "Kendi Anahtarım"), t("OpenAI / Compatible", "OpenAI / Uyumlu"),
         "key.fill"},
        {TanuAIProvider::ollamaLocal, t("Local Ollama", "Yerel Ollama"), t("Free · Offline", "Ücretsiz · Çevrimdışı"),
         "desktopcomputer"},
    };
    QVariantList out;
    // The mark compares with config_.provider, so exactly the tile of the configured provider is
    // selected.
    for (const auto& tile : tiles)
        out.push_back(QVariantMap{{"provider", q(std::string(rawValue(tile.provider)))},
                                  {"title", tile.title},
                                  {"subtitle", tile.subtitle},
                                  {"icon", QString(tile.icon)},
                                  {"selected", tile.provider == config_.provider}});
    return out;
}

// ---- Advanced --------------------------------------------------------------

QString TanuAIUnifiedSettingsUIState::catalogStatusText() const
{
    // A missing store gives an empty version and zero local models. With version "v3", 12 rows and
    // 2 local models the English text is "v3 · 12 models · 2 local installed".
    const std::string version = catalogStore_ ? catalogStore_->document().catalogVersion : std::string();
    const std::size_t local = catalogStore_ ? catalogStore_->discoveredLocalModels().size() : 0;
    return q(version + " · " + fmt::format("{}", rows_.size()) + " " + tanuText("models", "model", lang()) + " · " +
             fmt::format("{}", local) + " " + tanuText("local installed", "yerel yüklü", lang()));
}

QString TanuAIUnifiedSettingsUIState::endpointPlaceholder() const
{
    // Follows the configured provider, so the hint changes along with it.
    return q(defaultEndpoint(config_.provider));
}

QString TanuAIUnifiedSettingsUIState::modelPlaceholder() const
{
    return q(std::string(defaultModel(config_.provider)));
}

// ---- Account ---------------------------------------------------------------

bool TanuAIUnifiedSettingsUIState::isSignedIn() const
{
    return creditsStore_ && creditsStore_->isSignedIn();
}

bool TanuAIUnifiedSettingsUIState::isConnected() const
{
    // isSignedIn() has to stay on the left: it is false without a store, which keeps the
    // dereference on the right from running on null. Being connected needs a loaded profile as
    // well as a sign-in.
    return isSignedIn() && creditsStore_->profile();
}

bool TanuAIUnifiedSettingsUIState::showsBudgetSummary() const
{
    // The dereferences rely on isConnected() in the same way. Either a warning or a budget for the
    // current app is enough.
    return isConnected() && (!creditsStore_->budgetWarnings().empty() || creditsStore_->currentAppBudget());
}

bool TanuAIUnifiedSettingsUIState::showsSpendingLink() const
{
    return creditsStore_ && creditsStore_->allowsExternalPortalLinks();
}

QString TanuAIUnifiedSettingsUIState::lastError() const
{
    // A missing store and a store without an error both give a null QString, which isEmpty()
    // reports as empty.
    return creditsStore_ && creditsStore_->lastError() ? q(*creditsStore_->lastError()) : QString();
}

} // namespace tanu::kit::ui
