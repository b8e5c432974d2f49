#pragma once

#include "app/Models/StudioTestSupport.h"
#include "app/Views/StudioViews.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
        if (!item)
            return nullptr;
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
        if (!w)
            return nullptr;
        root = std::move(object);
        w->show();
        settle();
        // Parts of the window are built after its first frame.
        QElapsedTimer timer;
        timer.start();
        while (building(w->contentItem()) && timer.elapsed() < 60000)
            settle(10);
        return w;
    }
    // Whether a loader under the item is still building its part.
    static bool building(QQuickItem* item)
    {
        if (item->metaObject()->indexOfProperty("asynchronous") >= 0 && item->property("status").toInt() == 2)
            return true;
        for (QQuickItem* child : item->childItems())
            if (building(child))
                return true;
        return false;
    }

    // The item under the window with this objectName (nullptr when none);
    // items made by repeaters and list views are found through the item tree.
    template <typename T = QQuickItem> T* find(const QString& objectName) const
    {
        if (!root)
            return nullptr;
        if (T* object = root->findChild<T*>(objectName))
            return object;
        QQuickItem* top = qobject_cast<QQuickItem*>(root.get());
        if (auto* w = qobject_cast<QQuickWindow*>(root.get()))
            top = w->contentItem();
        return top ? qobject_cast<T*>(findItem(top, objectName)) : nullptr;
    }
    static QQuickItem* findItem(QQuickItem* item, const QString& objectName)
    {
        if (item->objectName() == objectName)
            return item;
        for (QQuickItem* child : item->childItems())
            if (QQuickItem* found = findItem(child, objectName))
                return found;
        return nullptr;
    }

    // A left click in the middle of the item, through the window.
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isVisible()) << item->objectName().toStdString() << " is not shown";
        QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, {}, centre.toPoint());
        settle();
    }

    // Typed into the window's focused item, one key at a time (ASCII).
    static void type(QWindow* window, const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    // A property of the named item ("text", "enabled", …); invalid when there is no such item.
    QVariant read(const QString& objectName, const char* property) const
    {
        QObject* object = find<QObject>(objectName);
        return object ? QQmlProperty::read(object, property) : QVariant();
    }
    QString text(const QString& objectName) const { return read(objectName, "text").toString(); }
    // Whether the named item exists and is shown (with all its parents).
    bool shown(const QString& objectName) const
    {
        auto* item = find(objectName);
        return item && item->isVisible();
    }

    void settle(int ms = 50)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> host;
    std::unique_ptr<QObject> root;
};

} // namespace tanu::studio::test
