#pragma once

#include "app/Canvas/PagePictureSource.h"

#include <QQuickItem>

#include <memory>

namespace tanu::app {

// One page of the document a PagePictureSource shows, fitted into the item
// (its width, aligned to the top), as the thumbnails show pages. It asks the
// source for a picture at its own size once the page sizes are read, behind
// the canvas's pages; until that arrives it shows the page's best picture
// there is (the canvas's, or the one of the revision before), and it keeps
// the picture it shows until another one of the same document is there.
class PagePictureItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QObject* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY pictureChanged)
    Q_PROPERTY(double paintedWidth READ paintedWidth NOTIFY pictureChanged)
    Q_PROPERTY(double paintedHeight READ paintedHeight NOTIFY pictureChanged)
  public:
    explicit PagePictureItem(QQuickItem* parent = nullptr);
    ~PagePictureItem() override;

    QObject* source() const { return source_.get(); }
    void setSource(QObject* source);
    int page() const { return page_; }
    void setPage(int page);
    bool isReady() const { return !picture_.isNull(); }
    double paintedWidth() const { return painted_.width(); }
    double paintedHeight() const { return painted_.height(); }
    // The picture shown, and the scale (device pixels per point, thousandths) asked for.
    const QImage& picture() const { return picture_; }
    int wantedScale() const;

  signals:
    void sourceChanged();
    void pageChanged();
    void pictureChanged();

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    void refreshPicture();
    void withdraw();
    // The proportions to fit: the picture's, else the page's size once read.
    std::optional<platform::Size> pageSize() const;

    std::shared_ptr<PagePictureSource> source_;
    int page_ = -1;
    std::uint64_t identity_ = 0;
    QImage picture_;
    QRectF painted_;
};

} // namespace tanu::app
