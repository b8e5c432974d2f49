#pragma once

#include "app/Views/StudioViewTest.h"

#include <QQmlProperty>
#include <QTest>

#include <functional>

namespace tanu::studio::test {

// The inspector's views over a real model: an open document, clicks and
// drags with the mouse, and reading the views' properties.
class InspectorViewTest : public StudioViewTest {
  protected:
    // Opens a fresh document of `pages` text pages and makes it the active tab.
    void openDocument(int pages = 2, const std::string& name = "doc.pdf")
    {
        std::vector<std::string> texts;
        for (int i = 0; i < pages; ++i)
            texts.push_back("Page " + std::to_string(i + 1));
        model->openURLs({writePdf(name, texts)});
        waitIdle();
        settle();
    }
    // Opens a password-protected document, left locked.
    void openLockedDocument()
    {
        model->openURLs({encrypted(writePdf("plain.pdf", {"Secret"}), "locked.pdf")});
        waitIdle();
        settle();
    }

    // The item with this objectName anywhere in the shown tree (Repeater
    // delegates included, which are no QObject children of the root).
    QQuickItem* item(const QString& objectName) const
    {
        if (!host)
            return nullptr;
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == objectName)
                return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child))
                    return found;
            return nullptr;
        };
        return walk(host->contentItem());
    }

    QPoint centre(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // A left click in the middle of the item.
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(host.get(), Qt::LeftButton, Qt::NoModifier, centre(item));
        settle();
    }
    void click(const QString& objectName)
    {
        auto* target = item(objectName);
        ASSERT_NE(target, nullptr) << objectName.toStdString();
        click(target);
    }
    QVariant read(const QString& objectName, const char* property) const
    {
        QObject* object = item(objectName);
        EXPECT_NE(object, nullptr) << objectName.toStdString();
        return object ? QQmlProperty::read(object, property) : QVariant();
    }
    QString text(const QString& objectName) const { return read(objectName, "text").toString(); }
    bool enabled(const QString& objectName) const { return read(objectName, "enabled").toBool(); }
    bool visible(const QString& objectName) const
    {
        auto* target = item(objectName);
        return target && target->isVisible();
    }
};

} // namespace tanu::studio::test
