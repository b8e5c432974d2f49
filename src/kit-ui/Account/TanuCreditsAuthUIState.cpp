/*
 * Backs the account sign-in block: it turns the store's pending sign-ins into addresses that may
 * be shown or opened, and carries out the buttons. Both browser routes pass through
 * isPortalAddress before an address is opened. Account state comes from the store, whose change
 * signal is relayed as this object's own changed(), so that QML reads the properties again. Saving
 * a typed connection code ends in a callback, which resets the local form state on success.
 */
#include "TanuCreditsAuthUIState.h"

#include "kit-ui/Localization/TanuLanguageState.h"
#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"
#include "platform/url/Url.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace tanu::kit::ui {

TanuCreditsAuthUIState::TanuCreditsAuthUIState(QObject* parent) : QObject(parent) {}

void TanuCreditsAuthUIState::setStore(TanuCreditsAccountStore* store)
{
    // Cut the old store's relay first, or changed() would go on firing for a store no longer
    // shown. Disconnecting an empty or already cut connection does nothing.
    disconnect(storeConnection_);
    store_ = store;
    if (store_)
        storeConnection_ = connect(store_, &TanuCreditsAccountStore::changed, this, &TanuCreditsAuthUIState::changed);
    emit changed();
}

void TanuCreditsAuthUIState::setLanguage(const QString& tag)
{
    language_ = tag;
    emit changed();
}

QString TanuCreditsAuthUIState::t(const QString& en, const QString& tr) const
{
    return QString::fromStdString(
        tanuText(en.toStdString(), tr.toStdString(), TanuLanguageState::languageOf(language_)));
}

// An http address is judged by loopback alone, whatever the portal's host is. For https the host
// must be equal, so a subdomain fails; text that doesn't parse is refused.
bool TanuCreditsAuthUIState::isPortalAddress(const std::string& address)
{
    auto url = platform::Url::parse(address);
    if (!url)
        return false;
    if (url->scheme == "http")
        return url->isLoopbackHost();
    return url->scheme == "https" && url->host == TanuCreditsAccountManager::portalHost();
}

// A complete address that parses settles the result: if it lies outside the portal the answer is
// empty, and the plain address is not tried.
QString TanuCreditsAuthUIState::verificationAddress() const
{
    if (!store_ || !store_->pendingDeviceSignIn())
        return {};
    const auto& start = *store_->pendingDeviceSignIn();
    // The complete address first, then the plain one.
    if (platform::Url::parse(start.verificationURIComplete))
        return isPortalAddress(start.verificationURIComplete) ? QString::fromStdString(start.verificationURIComplete)
                                                              : QString();
    return isPortalAddress(start.verificationURI) ? QString::fromStdString(start.verificationURI) : QString();
}

// A pending device sign-in takes precedence: while one exists this is false, even with a valid
// connect address waiting.
bool TanuCreditsAuthUIState::canOpenConnectURL() const
{
    return store_ && !store_->pendingDeviceSignIn() && store_->pendingConnectURL() &&
           isPortalAddress(*store_->pendingConnectURL());
}

QString TanuCreditsAuthUIState::manualTokenPlaceholder() const
{
    const auto host = TanuCreditsAccountManager::portalHost();
    return QString::fromStdString(tanuText("Paste " + host + " connection code (tfc_…)…",
                                           host + " bağlantı kodunu yapıştırın (tfc_…)…",
                                           TanuLanguageState::languageOf(language_)));
}

void TanuCreditsAuthUIState::openConnectURL()
{
    if (canOpenConnectURL())
        QDesktopServices::openUrl(QUrl(QString::fromStdString(*store_->pendingConnectURL())));
}

void TanuCreditsAuthUIState::openVerification()
{
    const auto address = verificationAddress();
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
}

void TanuCreditsAuthUIState::copyCode()
{
    if (!store_ || !store_->pendingDeviceSignIn())
        return;
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(QString::fromStdString(store_->pendingDeviceSignIn()->userCode));
    }
    copiedCode_ = true;
    emit changed();
}

void TanuCreditsAuthUIState::saveManualToken()
{
    // Trimming serves only the blank test; the store gets the text as typed.
    if (!store_ || platform::unicode::trimmed(manualTokenInput_.toStdString()).empty())
        return;
    // If the answer comes after this object is destroyed, the QPointer is null and the callback
    // does nothing. A failed sign-in leaves the typed code and the open sections as they are.
    QPointer<TanuCreditsAuthUIState> self(this);
    store_->saveManualToken(manualTokenInput_.toStdString(), [self](bool signedIn) {
        if (!self || !signedIn)
            return;
        self->manualTokenInput_.clear();
        self->showManualToken_ = false;
        self->showOtherOptions_ = false;
        self->showReconnectOptions_ = false;
        emit self->changed();
    });
}

} // namespace tanu::kit::ui
