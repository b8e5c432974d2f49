// The thumbnail provider, asked as Qt Quick's loader thread asks it.
#include "app/Views/PageThumbnailProvider.h"

#include "support/PdfFixtures.h"
#include "support/QtEventWait.h"

#include <QQuickTextureFactory>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tanu;

TEST(PageThumbnailProvider, AsksTheMainThreadWithoutWaitingForIt)
{
    std::string pdf = test::makeNumberedPdf(2, 300, 600);
    auto bytes = std::make_shared<const platform::Bytes>(pdf.begin(), pdf.end());
    std::atomic<int> lookups{0};
    app::PageThumbnailProvider provider([&](const QString& id, int revision) {
        ++lookups;
        return id == "tab" && revision == 3 ? bytes : nullptr;
    });
    for (const char* id : {"tab/3/1", "gone/3/1", "tab/3"}) {
        // The main thread is busy (here: waiting for the asking thread, as it
        // does while it closes the window): the request must come back anyway.
        QQuickImageResponse* response = nullptr;
        std::thread asking([&] { response = provider.requestImageResponse(id, QSize(200, 0)); });
        asking.join();
        ASSERT_NE(response, nullptr) << id;
        std::atomic<bool> finished{false};
        QObject::connect(response, &QQuickImageResponse::finished, [&] { finished = true; });
        ASSERT_TRUE(test::waitUntil([&] { return finished.load(); }, std::chrono::seconds(30))) << id;
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        QImage image = texture ? texture->image() : QImage();
        if (std::string(id) == "tab/3/1") {
            EXPECT_EQ(image.width(), 200) << id;
            EXPECT_EQ(image.height(), 400) << id;
        } else {
            EXPECT_TRUE(image.isNull()) << id;
        }
        delete response;
    }
    EXPECT_EQ(lookups.load(), 2) << "a malformed address is not looked up";
}
