#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

#include <QVariantList>

namespace tanu::app {

// The organize-pages pane: the current page's header, rotate, move and
// delete; merge and split; page-image export and the PDF from images.
//
// Every control that changes the tab's document (rotate, move, delete,
// merge, split, export) is disabled while a background job runs: a job's
// result replaces the document it started from, so a change made meanwhile
// would be lost (the model also drops such a stale result).
class OrganizeInspectorState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageHeader READ pageHeader NOTIFY changed)
    Q_PROPERTY(bool rotateEnabled READ rotateEnabled NOTIFY changed)
    Q_PROPERTY(QString moveUpText READ moveUpText NOTIFY changed)
    Q_PROPERTY(bool moveUpEnabled READ moveUpEnabled NOTIFY changed)
    Q_PROPERTY(QString moveDownText READ moveDownText NOTIFY changed)
    Q_PROPERTY(bool moveDownEnabled READ moveDownEnabled NOTIFY changed)
    Q_PROPERTY(QString deleteText READ deleteText NOTIFY changed)
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY changed)
    Q_PROPERTY(QString mergeSplitTitle READ mergeSplitTitle NOTIFY changed)
    Q_PROPERTY(QString mergeText READ mergeText NOTIFY changed)
    Q_PROPERTY(bool mergeEnabled READ mergeEnabled NOTIFY changed)
    Q_PROPERTY(QString splitCaption READ splitCaption NOTIFY changed)
    Q_PROPERTY(QString splitText READ splitText NOTIFY changed)
    Q_PROPERTY(bool splitEnabled READ splitEnabled NOTIFY changed)
    Q_PROPERTY(QString imagesTitle READ imagesTitle NOTIFY changed)
    Q_PROPERTY(QString formatLabel READ formatLabel NOTIFY changed)
    Q_PROPERTY(QVariantList formats READ formats CONSTANT)
    Q_PROPERTY(QString exportDPIText READ exportDPIText NOTIFY changed)
    Q_PROPERTY(QString exportText READ exportText NOTIFY changed)
    Q_PROPERTY(bool exportEnabled READ exportEnabled NOTIFY changed)
    Q_PROPERTY(QString createText READ createText NOTIFY changed)

  public:
    static constexpr double exportDPIFrom = 72, exportDPITo = 300, exportDPIStep = 6;

    using InspectorPaneState::InspectorPaneState;

    // "Active Page (N of M)"; a locked document, whose pages cannot be read
    // yet, shows "Active Page (locked)".
    QString pageHeader() const;
    int pageCount() const;
    int activePageIndex() const;
    bool rotateEnabled() const;
    QString moveUpText() const { return t("Move Up", "Yukarı"); }
    bool moveUpEnabled() const;
    QString moveDownText() const { return t("Move Down", "Aşağı"); }
    bool moveDownEnabled() const;
    QString deleteText() const { return t("Delete Current Page", "Aktif Sayfayı Sil"); }
    bool deleteEnabled() const;
    QString mergeSplitTitle() const { return t("Merge & Split", "Birleştir & Böl"); }
    QString mergeText() const { return t("Append / Merge PDFs…", "PDF Ekle / Birleştir…"); }
    bool mergeEnabled() const;
    QString splitCaption() const
    {
        return t("Split by page range (e.g. 1-3, 5, 7-9)", "Sayfa aralığına göre böl (örn. 1-3, 5, 7-9)");
    }
    QString splitText() const { return t("Split", "Böl"); }
    // Not for a range of spaces and tabs only.
    bool splitEnabled() const;
    QString imagesTitle() const { return t("Images Export & Import", "Görsel Dışa/İçe Aktar"); }
    QString formatLabel() const { return t("Format", "Biçim"); }
    // {id, name} per export format, in order.
    QVariantList formats() const;
    QString exportDPIText() const;
    QString exportText() const { return t("Export All Pages as Images…", "Tüm Sayfaları Görsel Aktar…"); }
    bool exportEnabled() const;
    QString createText() const { return t("Create New PDF from Images…", "Görsellerden Yeni PDF Oluştur…"); }

    Q_INVOKABLE static double exportDPIValue(double raw)
    {
        return steppedValue(raw, exportDPIFrom, exportDPITo, exportDPIStep);
    }

    // The operations, with the values of the moment.
    Q_INVOKABLE void rotate(int degrees);
    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveDown();
    Q_INVOKABLE void deleteActivePage();
    Q_INVOKABLE void merge();
    Q_INVOKABLE void split();
    Q_INVOKABLE void exportImages();
    Q_INVOKABLE void createFromImages();

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override { follow(model.pages()); }

  private:
    bool canChangeDocument() const { return hasTab() && !isBusy(); }
};

} // namespace tanu::app
