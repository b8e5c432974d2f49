#pragma once

#include "app/Models/StudioTestSupport.h"
#include "app/Views/StudioViews.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tanu::studio::test {

// A studio model (StudioTest) with the studio's views installed on an engine
// of their own: `show("Toolbar {}")` makes an item of the module in an
// offscreen window; `window()` loads the whole window.
class StudioViewTest : public StudioTest {
  protected:
    void SetUp() override
    {
        StudioTest::SetUp();
        engine = std::make_unique<QQmlEngine>();
        app::StudioViews::install(*engine, *model);
    }
    void TearDown() override
    {
        StudioTest::TearDown();
        root.reset();
        host.reset();
        engine.reset();
    }

    // An item built from QML that imports the module; it fills a window of
    // `width` × `height`. Fails the test on a QML error.
    QQuickItem* show(const QString& qml, int width = 900, int height = 600)
    {
        QQmlComponent component(engine.get());
        component.setData(("import QtQuick\nimport QtQuick.Controls\nimport TanuStudio\n" + qml).toUtf8(),
                          QUrl("qrc:/tests/StudioViewTest.qml"));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(object.get());
        if (!item) return nullptr;
        host = std::make_unique<QQuickWindow>();
        host->resize(width, height);
        item->setParentItem(host->contentItem());
        item->setSize(QSizeF(width, height));
        root = std::move(object);
        host->show();
        settle();
        return item;
    }

    // The studio's window, as the program loads it.
    QQuickWindow* window()
    {
        QQmlComponent component(engine.get(), QUrl(app::StudioViews::mainWindowUrl()));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        auto* w = qobject_cast<QQuickWindow*>(object.get());
        if (!w) return nullptr;
        root = std::move(object);
        w->show();
        settle();
        return w;
    }

    // The item under the window with this objectName (nullptr when none).
    template <typename T = QQuickItem>
    T* find(const QString& objectName) const
    {
        return root ? root->findChild<T*>(objectName) : nullptr;
    }

    void settle(int ms = 50)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> host;
    std::unique_ptr<QObject> root;
};

} // namespace tanu::studio::test
