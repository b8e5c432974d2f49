/*
 * Shows one page of a PagePictureSource fitted into a Qt Quick item. A change of source, page or
 * size, or an arriving picture of the page, leads to refreshPicture, which takes the best picture
 * from the source's cache, asks for a sharper one if needed and works out the painted rectangle.
 * updatePaintNode then draws picture_ into that rectangle. The item's address is its client name
 * at the source, so a waiting request is withdrawn before the item goes or changes its source.
 */
#include "app/Canvas/PagePictureItem.h"

#include "app/Canvas/PictureNode.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>

namespace tanu::app {

PagePictureItem::PagePictureItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

PagePictureItem::~PagePictureItem()
{
    withdraw();
}

void PagePictureItem::withdraw()
{
    // An empty list takes this item's waiting requests out of the queue and adds none, so the
    // priority has no effect.
    if (source_)
        source_->request(this, PagePictureSource::Priority::thumbnail, {}, {});
}

void PagePictureItem::setSource(QObject* source)
{
    auto* pictures = qobject_cast<PagePictureSource*>(source);
    if (pictures == source_.get())
        return;
    withdraw();
    if (source_)
        disconnect(source_.get(), nullptr, this, nullptr);
    // shared_from_this needs a source owned by a shared_ptr; it throws otherwise.
    source_ = pictures ? pictures->shared_from_this() : nullptr;
    if (source_) {
        connect(source_.get(), &PagePictureSource::shownChanged, this, &PagePictureItem::refreshPicture);
        connect(source_.get(), &PagePictureSource::pictureArrived, this, [this](CanvasTileKey key) {
            if (key.page == page_)
                refreshPicture();
        });
    }
    emit sourceChanged();
    refreshPicture();
}

void PagePictureItem::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    // Another page's picture is not this one's stand-in.
    picture_ = {};
    emit pageChanged();
    refreshPicture();
}

void PagePictureItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        refreshPicture();
}

std::optional<platform::Size> PagePictureItem::pageSize() const
{
    // The picture's own proportions: a stand-in of a page turned since
    // keeps them until the new picture arrives.
    if (!picture_.isNull())
        return platform::Size{double(picture_.width()), double(picture_.height())};
    if (source_) {
        const auto& sizes = source_->shownPageSizes();
        if (page_ >= 0 && size_t(page_) < sizes.size())
            return sizes[size_t(page_)];
    }
    return std::nullopt;
}

int PagePictureItem::wantedScale() const
{
    if (!source_ || page_ < 0 || size_t(page_) >= source_->shownPageSizes().size() || width() <= 0 || height() <= 0)
        return 0;
    platform::Size size = source_->shownPageSizes()[size_t(page_)];
    double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 612 by 792 page in an item 153 wide and 400 high fits at 0.25; with a device pixel ratio
    // of 2 the result is 500. max keeps a zero size from dividing by zero.
    double fit = std::min(width() / std::max(1.0, size.width), height() / std::max(1.0, size.height));
    return CanvasTileKey::quantize(fit * dpr);
}

void PagePictureItem::refreshPicture()
{
    const bool wasReady = isReady();
    const QRectF wasPainted = painted_;
    const CanvasDocument document = source_ ? source_->shown() : CanvasDocument{};
    if (document.identity != identity_) {
        // Pictures of another document are not stand-ins for this one's.
        picture_ = {};
        identity_ = document.identity;
    }
    if (document.identity != 0 && page_ >= 0) {
        const int scale = wantedScale();
        CanvasTileKey key{document.identity, document.revision, page_, scale};
        CanvasTileCache& pictures = source_->pictures();
        // While scale is 0, as before the sizes are read, the smallest exact picture is preferred.
        // The copy shares its pixels, so picture_ outlives an eviction from the cache.
        if (const QImage* best = pictures.findStale(key))
            picture_ = *best;
        // Dividing the rounded scale, not the raw one, draws the picture at just the scale its key
        // names.
        if (scale > 0 && !pictures.hasSharp(key))
            source_->request(this, PagePictureSource::Priority::thumbnail, document, {{key, scale / 1000.0}});
        else
            withdraw();
    } else {
        withdraw();
    }
    painted_ = {};
    if (auto size = pageSize(); size && width() > 0 && height() > 0) {
        double fit = std::min(width() / std::max(1.0, size->width), height() / std::max(1.0, size->height));
        double w = size->width * fit, h = size->height * fit;
        // Centred across and aligned to the top: a square picture in a 200 by 100 item is 100 wide
        // and starts at x 50.
        painted_ = {(width() - w) / 2, 0, w, h};
    }
    // A new picture that changes neither readiness nor the rectangle emits nothing; update() alone
    // repaints it.
    if (wasReady != isReady() || wasPainted != painted_)
        emit pictureChanged();
    update();
}

QSGNode* PagePictureItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // The picture fitted in a frame of the item's size, its edges falling
    // on whole pixels of the frame wherever it lies in the window.
    QImage frame;
    if (!picture_.isNull() && !painted_.isEmpty() && width() >= 1 && height() >= 1) {
        const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // Rounded up so the frame covers a fractional size; with the ratio set, the painter still
        // works in item units.
        frame = QImage(QSize(qCeil(width() * dpr), qCeil(height() * dpr)), QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(dpr);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(painted_, picture_);
    }
    return pictureNode(*this, old, frame, boundingRect());
}

} // namespace tanu::app
