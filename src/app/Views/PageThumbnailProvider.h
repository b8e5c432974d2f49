#pragma once

#include <QQuickAsyncImageProvider>

#include <functional>
#include <memory>

#include "platform/io/Bytes.h"

namespace tanu::app {

// Page images for the thumbnail sidebar, rendered through the engine off the
// main thread: "image://pages/<identity>/<revision>/<index>". The bytes of a
// document are looked up on the main thread, which the asking thread never
// waits for (the main thread may be closing the window and waiting for it).
// Made on the main thread.
class PageThumbnailProvider : public QQuickAsyncImageProvider {
  public:
    // Gives the bytes of the active tab's document for an identity (the tab's
    // id) and revision; none when the tab no longer shows them.
    using BytesLookup = std::function<std::shared_ptr<const platform::Bytes>(const QString& id, int revision)>;
    explicit PageThumbnailProvider(BytesLookup lookup);
    ~PageThumbnailProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

  private:
    BytesLookup lookup_;
    // Look-ups still queued when the provider goes are dropped with it.
    std::unique_ptr<QObject> mainThread_;
};

} // namespace tanu::app
