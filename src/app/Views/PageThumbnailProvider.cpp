#include "app/Views/PageThumbnailProvider.h"

#include "core/Engine/PDFPageRenderer.h"
#include "platform/pdf/PdfPageReader.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>

namespace tanu::app {

namespace {

class ThumbnailResponse : public QQuickImageResponse {
  public:
    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    void finish(QImage image)
    {
        image_ = std::move(image);
        emit finished();
    }

  private:
    QImage image_;
};

// The reader of the calling pool thread, kept while its thumbnails come
// from the same bytes (a document's bytes stay one object per revision):
// opening a long document's reader costs more than drawing a thumbnail.
const core::PDFPageRenderer& readerFor(const std::shared_ptr<const platform::Bytes>& bytes)
{
    thread_local std::shared_ptr<const platform::Bytes> readBytes;
    thread_local std::unique_ptr<core::PDFPageRenderer> reader;
    if (!reader || readBytes != bytes) {
        reader.reset();
        readBytes = bytes;
        reader = std::make_unique<core::PDFPageRenderer>(bytes);
    }
    return *reader;
}

QThreadPool& thumbnailPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(2);
        // An idle thread goes after a while, and its reader with it.
        p->setExpiryTimeout(10000);
        return p;
    }();
    return *pool;
}

} // namespace

QQuickImageResponse* PageThumbnailProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new ThumbnailResponse();
    QStringList parts = id.split('/');
    std::shared_ptr<const platform::Bytes> bytes;
    int index = -1;
    if (parts.size() == 3) {
        // Called on a loader thread: the bytes are read on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { bytes = lookup_(parts[0], parts[1].toInt()); },
            Qt::BlockingQueuedConnection);
        index = parts[2].toInt();
    }
    int width = requestedSize.width() > 0 ? requestedSize.width() : 150;
    thumbnailPool().start([response, bytes, index, width] {
        QImage image;
        try {
            if (bytes && index >= 0) {
                const core::PDFPageRenderer& renderer = readerFor(bytes);
                platform::Size size = renderer.reader().uprightSize(index);
                double dpi = 72.0 * width / std::max(1.0, size.width);
                core::RasterPage raster = renderer.rasterize(index, dpi);
                const platform::ImageSurface& surface = raster.image.surface();
                image =
                    QImage(surface.data(), surface.width(), surface.height(), surface.stride(), QImage::Format_RGB32)
                        .copy();
            }
        } catch (const std::exception&) {
        }
        response->finish(std::move(image));
    });
    return response;
}

} // namespace tanu::app
