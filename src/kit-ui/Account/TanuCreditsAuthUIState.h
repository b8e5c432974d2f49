#pragma once

#include "TanuCreditsAccountStore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The display flags of the account sign-in block and what its buttons do.
// Account state is the store's; this holds only what is open, the typed
// connection code and whether the device code was copied.
class TanuCreditsAuthUIState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tanu::kit::ui::TanuCreditsAccountStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool showOtherOptions MEMBER showOtherOptions_ NOTIFY changed)
    Q_PROPERTY(bool showManualToken MEMBER showManualToken_ NOTIFY changed)
    Q_PROPERTY(QString manualTokenInput MEMBER manualTokenInput_ NOTIFY changed)
    Q_PROPERTY(bool showReconnectOptions MEMBER showReconnectOptions_ NOTIFY changed)
    Q_PROPERTY(bool copiedCode MEMBER copiedCode_ NOTIFY changed)
    Q_PROPERTY(QString verificationAddress READ verificationAddress NOTIFY changed)
    Q_PROPERTY(bool canOpenConnectURL READ canOpenConnectURL NOTIFY changed)
    Q_PROPERTY(QString manualTokenPlaceholder READ manualTokenPlaceholder NOTIFY changed)

  public:
    explicit TanuCreditsAuthUIState(QObject* parent = nullptr);

    TanuCreditsAccountStore* store() const { return store_; }
    void setStore(TanuCreditsAccountStore* store);
    QString language() const { return language_; }
    void setLanguage(const QString& tag);

    // The device sign-in's page when it is a page of the portal (https on
    // its host, or http on loopback); empty otherwise, and no Open button.
    QString verificationAddress() const;
    bool canOpenConnectURL() const;
    QString manualTokenPlaceholder() const;
    // https on the portal's host or http on loopback.
    static bool isPortalAddress(const std::string& address);

    Q_INVOKABLE QString t(const QString& en, const QString& tr) const;
    Q_INVOKABLE void openConnectURL();
    Q_INVOKABLE void openVerification();
    Q_INVOKABLE void copyCode();
    Q_INVOKABLE void saveManualToken();

  signals:
    void changed();

  private:
    QPointer<TanuCreditsAccountStore> store_;
    QMetaObject::Connection storeConnection_;
    QString language_;
    bool showOtherOptions_ = false;
    bool showManualToken_ = false;
    QString manualTokenInput_;
    bool showReconnectOptions_ = false;
    bool copiedCode_ = false;
};

} // namespace tanu::kit::ui
