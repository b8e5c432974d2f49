/*
 * Gives QML the redact-and-lock controls as read-only properties and invokable actions. The
 * properties share one changed signal, so a change in a followed store makes QML read them all
 * again, and no getter may be costly or have side effects. The short conditions are written here
 * and combine the inherited hasTab(), isBusy() and isLocked(); the actions reuse them as their
 * guards, so changing a condition changes both the control and what its action accepts.
 */
#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

#include <QVariantList>

namespace tanu::app {

// The redact-and-lock pane: the redaction mode, the queue of boxes with its
// removal and the burn; the metadata scrub; the encrypted copy.
class SecurityRedactInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString redactionTitle READ redactionTitle NOTIFY changed)
    Q_PROPERTY(QString redactionDescription READ redactionDescription NOTIFY changed)
    Q_PROPERTY(QString modeText READ modeText NOTIFY changed)
    Q_PROPERTY(QString modeIcon READ modeIcon NOTIFY changed)
    Q_PROPERTY(bool modeActive READ modeActive NOTIFY changed)
    Q_PROPERTY(bool modeEnabled READ modeEnabled NOTIFY changed)
    Q_PROPERTY(bool hasQueue READ hasQueue NOTIFY changed)
    Q_PROPERTY(QString queueHeader READ queueHeader NOTIFY changed)
    Q_PROPERTY(QString clearText READ clearText NOTIFY changed)
    Q_PROPERTY(QVariantList regions READ regions NOTIFY changed)
    Q_PROPERTY(QString burnText READ burnText NOTIFY changed)
    Q_PROPERTY(bool burnEnabled READ burnEnabled NOTIFY changed)
    Q_PROPERTY(QString metadataTitle READ metadataTitle NOTIFY changed)
    Q_PROPERTY(QString metadataDescription READ metadataDescription NOTIFY changed)
    Q_PROPERTY(QString scrubText READ scrubText NOTIFY changed)
    Q_PROPERTY(bool scrubEnabled READ scrubEnabled NOTIFY changed)
    Q_PROPERTY(QString passwordTitle READ passwordTitle NOTIFY changed)
    Q_PROPERTY(QString userPasswordPlaceholder READ userPasswordPlaceholder NOTIFY changed)
    Q_PROPERTY(QString ownerPasswordPlaceholder READ ownerPasswordPlaceholder NOTIFY changed)
    Q_PROPERTY(QString encryptText READ encryptText NOTIFY changed)
    Q_PROPERTY(bool encryptEnabled READ encryptEnabled NOTIFY changed)

  public:
    using InspectorPaneState::InspectorPaneState;

    QString redactionTitle() const { return t("True Forensic Redaction", "Gerçek Kalıcı Sansür"); }
    QString redactionDescription() const;
    QString modeText() const;
    QString modeIcon() const;
    bool modeActive() const;
    // A running job does not matter here: toggling the mode changes an editing flag, not the
    // document. Burning and scrubbing also require that no job runs.
    bool modeEnabled() const { return hasTab() && !isLocked(); }
    bool hasQueue() const;
    QString queueHeader() const;
    QString clearText() const { return t("Clear", "Temizle"); }
    // {id, pageText} per queued box, in the order drawn.
    QVariantList regions() const;
    QString burnText() const { return t("Burn Redactions Permanently", "Sansürleri Kalıcı Olarak Uygula"); }
    // With an empty queue there is nothing to burn, so a tab alone is not enough. burn() tests
    // this again before it calls the model.
    bool burnEnabled() const { return hasTab() && !isBusy() && hasQueue() && !isLocked(); }
    QString metadataTitle() const { return t("Metadata Privacy", "Meta Veri Gizliliği"); }
    QString metadataDescription() const;
    QString scrubText() const { return t("Scrub Metadata Now", "Meta Verileri Temizle"); }
    // The same as for burning but without the queue: metadata can be scrubbed when no box is
    // drawn.
    bool scrubEnabled() const { return hasTab() && !isBusy() && !isLocked(); }
    QString passwordTitle() const { return t("Password Protection", "Parola Koruması"); }
    QString userPasswordPlaceholder() const
    {
        return t("User Password (required to open)", "Kullanıcı Parolası (açmak için)");
    }
    // May stay empty: encryptEnabled() looks at the user password only.
    QString ownerPasswordPlaceholder() const { return t("Owner Password (optional)", "Sahip Parolası (isteğe bağlı)"); }
    QString encryptText() const { return t("Encrypt & Save Copy…", "Şifrele ve Kopya Kaydet…"); }
    // Any typed user password (a job running does not matter).
    bool encryptEnabled() const;

    Q_INVOKABLE void toggleMode();
    // Needs only a model, unlike burn(): neither a running job nor a locked document stops it
    // here.
    Q_INVOKABLE void clearQueue();
    // Takes the "id" value of an entry of regions(), not its position in the list, so removing one
    // box does not change how the others are named.
    Q_INVOKABLE void removeRegion(const QString& id);
    Q_INVOKABLE void burn();
    Q_INVOKABLE void scrub();
    // The typed passwords as they are, except that an owner password of
    // white space only counts as none (the user password then stands in).
    Q_INVOKABLE void encrypt();

  protected:
    // Names the stores whose changes must reach the pane, beyond what the base class follows. A
    // getter that reads another store needs a follow() here too, or QML keeps showing its old
    // value.
    void followAreas(studio::VORUdovarViewModel& model) override
    {
        // modeActive(), and with it the text and icon of the mode button, reads this store.
        follow(model.editing());
        // Holds the typed passwords: encryptEnabled() has to be read again as the user types.
        follow(model.tools());
    }
};

} // namespace tanu::app
