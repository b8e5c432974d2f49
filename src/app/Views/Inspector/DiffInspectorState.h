#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

#include <QVariantList>

namespace tanu::app {

// The diff pane: comparing with a file or another open tab, and the tab's
// last report as three badges and one card per page (only the changed pages
// and lines while "Only show changes" is on).
class DiffInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString compareTitle READ compareTitle NOTIFY changed)
    Q_PROPERTY(QString compareFileText READ compareFileText NOTIFY changed)
    Q_PROPERTY(bool compareFileEnabled READ compareFileEnabled NOTIFY changed)
    Q_PROPERTY(QString compareTabText READ compareTabText NOTIFY changed)
    Q_PROPERTY(QVariantList otherTabs READ otherTabs NOTIFY changed)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    Q_PROPERTY(QString targetText READ targetText NOTIFY changed)
    Q_PROPERTY(QString addedBadge READ addedBadge NOTIFY changed)
    Q_PROPERTY(QString removedBadge READ removedBadge NOTIFY changed)
    Q_PROPERTY(QString changedPagesBadge READ changedPagesBadge NOTIFY changed)
    Q_PROPERTY(QString changedOnlyText READ changedOnlyText NOTIFY changed)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY changed)

  public:
    using InspectorPaneState::InspectorPaneState;

    QString compareTitle() const { return t("Contract & Document Diff", "Sözleşme & Belge Karşılaştırma"); }
    QString compareFileText() const { return t("Compare with PDF File…", "PDF Dosyası ile Karşılaştır…"); }
    bool compareFileEnabled() const { return hasTab() && !isBusy() && !isLocked(); }
    QString compareTabText() const { return t("Compare with Open Tab…", "Açık Sekme ile Karşılaştır…"); }
    // {id, title} of every other open tab, in strip order.
    QVariantList otherTabs() const;
    bool hasReport() const;
    // "vs " and the other side's name; empty without one.
    QString targetText() const;
    QString addedBadge() const;
    QString removedBadge() const;
    QString changedPagesBadge() const;
    QString changedOnlyText() const { return t("Only show changes", "Sadece değişiklikleri göster"); }
    // One card per shown page: {pageIndex, pageText, changed, statusText,
    // lines: [{kind, prefix, text}]}; unchanged lines and pages are left out
    // while only the changes are shown.
    QVariantList pages() const;

    Q_INVOKABLE void compareWithFile();
    Q_INVOKABLE void compareWithTab(const QString& id);
    Q_INVOKABLE void goToPage(int pageIndex);

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override { follow(model.tools()); }
};

} // namespace tanu::app
