#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

#include <QVariantList>

namespace tanu::app {

// The assistant pane: the configured provider and model, the one-click
// presets, the tab's conversation (copy and CSV export on answers), the busy
// row, the question field with its send rule, and the settings sheet's
// title and Done.
class AIAssistantInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QString configureText READ configureText NOTIFY changed)
    Q_PROPERTY(QString configureHelp READ configureHelp NOTIFY changed)
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY changed)
    Q_PROPERTY(QString modelName READ modelName NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    Q_PROPERTY(bool presetsEnabled READ presetsEnabled NOTIFY changed)
    Q_PROPERTY(bool hasMessages READ hasMessages NOTIFY changed)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY changed)
    Q_PROPERTY(QVariantList messages READ messages NOTIFY changed)
    Q_PROPERTY(QString copyText READ copyText NOTIFY changed)
    Q_PROPERTY(QString exportText READ exportText NOTIFY changed)
    Q_PROPERTY(bool isAIBusy READ isAIBusy NOTIFY changed)
    Q_PROPERTY(QString busyText READ busyText NOTIFY changed)
    Q_PROPERTY(QString questionPlaceholder READ questionPlaceholder NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY changed)
    Q_PROPERTY(QString doneText READ doneText NOTIFY changed)

  public:
    using InspectorPaneState::InspectorPaneState;

    QString headerText() const { return t("AI Document Assistant", "AI Belge Asistanı"); }
    QString configureText() const { return t("Configure", "Ayarla"); }
    QString configureHelp() const
    {
        return t("Configure AI provider, model catalog, and Tanuforge Credits",
                 "AI sağlayıcısını, model kataloğunu ve Tanuforge Kredisini yapılandır");
    }
    QString providerName() const;
    QString providerIcon() const;
    QString modelName() const;
    // {id, title, icon} per preset, in button order; titles in the interface language.
    QVariantList presets() const;
    bool presetsEnabled() const;
    bool hasMessages() const;
    QString emptyHint() const;
    // {id, role, text, showsActions, showsExport} per message, oldest first.
    QVariantList messages() const;
    QString copyText() const { return t("Copy", "Kopyala"); }
    QString exportText() const { return t("Export CSV", "CSV Aktar"); }
    bool isAIBusy() const;
    QString busyText() const { return t("Analyzing document…", "Belge analiz ediliyor…"); }
    QString questionPlaceholder() const { return t("Ask this PDF…", "Bu PDF'ye sor…"); }
    // A question that is not blank, no request running, the document not locked.
    bool sendEnabled() const;
    QString sheetTitle() const { return t("TanuPDF AI & Credits Settings", "TanuPDF AI & Kredi Ayarları"); }
    QString doneText() const { return t("Done", "Kapat"); }

    // An answer offers its CSV for export when the model marked it so or when it holds a comma.
    static bool offersCSVExport(const QString& text, bool isCSVHint) { return isCSVHint || text.contains(','); }

    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void closeSettings();
    // When the settings sheet appears: the saved-key state is read anew.
    Q_INVOKABLE void settingsShown();
    Q_INVOKABLE void runPreset(const QString& id);
    // The send button and Return in the field: the field is emptied and the
    // question sent, under the send button's rule.
    Q_INVOKABLE void send();
    Q_INVOKABLE void copyMessage(const QString& text);
    Q_INVOKABLE void exportCSV(const QString& text);

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override { follow(model.assistant()); }
};

} // namespace tanu::app
