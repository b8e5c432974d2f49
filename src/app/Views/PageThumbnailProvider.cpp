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

PageThumbnailProvider::PageThumbnailProvider(BytesLookup lookup)
    : lookup_(std::move(lookup)), mainThread_(std::make_unique<QObject>())
{
}

PageThumbnailProvider::~PageThumbnailProvider() = default;

QQuickImageResponse* PageThumbnailProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new ThumbnailResponse();
    QStringList parts = id.split('/');
    int width = requestedSize.width() > 0 ? requestedSize.width() : 150;
    auto render = [response, width](std::shared_ptr<const platform::Bytes> bytes, int index) {
        thumbnailPool().start([response, bytes = std::move(bytes), index, width] {
            QImage image;
            try {
                if (bytes && index >= 0) {
                    const core::PDFPageRenderer& renderer = readerFor(bytes);
                    platform::Size size = renderer.reader().uprightSize(index);
                    double dpi = 72.0 * width / std::max(1.0, size.width);
                    core::RasterPage raster = renderer.rasterize(index, dpi);
                    const platform::ImageSurface& surface = raster.image.surface();
                    image = QImage(surface.data(), surface.width(), surface.height(), surface.stride(),
                                   QImage::Format_RGB32)
                                .copy();
                }
            } catch (const std::exception&) {
            }
            response->finish(std::move(image));
        });
    };
    // Through the main thread in every case, so that no answer comes before
    // the asking thread has returned and is listening.
    QMetaObject::invokeMethod(
        mainThread_.get(),
        [lookup = lookup_, render, parts] {
            if (parts.size() == 3)
                render(lookup(parts[0], parts[1].toInt()), parts[2].toInt());
            else
                render(nullptr, -1);
        },
        Qt::QueuedConnection);
    return response;
}

} // namespace tanu::app
