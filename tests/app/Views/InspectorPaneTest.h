#pragma once

#include "app/Views/StudioViewTest.h"

#include <QQmlProperty>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <functional>

namespace tanu::studio::test {

// A pane of the inspector in a tall offscreen window, clicked and read by
// the objectNames of its controls.
class InspectorPaneTest : public StudioViewTest {
  protected:
    QQuickItem* showPane(const QString& type, int width = 330, int height = 1500)
    {
        return show(type + " { }", width, height);
    }

    // By objectName through the visual tree too, where repeated items live.
    QQuickItem* findItem(const QString& name) const
    {
        if (auto* found = find(name))
            return found;
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == name)
                return at;
            for (auto* child : at->childItems())
                if (auto* found = walk(child))
                    return found;
            return nullptr;
        };
        if (host)
            return walk(host->contentItem());
        auto* shownWindow = qobject_cast<QQuickWindow*>(root.get());
        return shownWindow ? walk(shownWindow->contentItem()) : nullptr;
    }
    QQuickItem* item(const QString& name)
    {
        auto* found = findItem(name);
        EXPECT_NE(found, nullptr) << "no item " << name.toStdString();
        return found;
    }
    QString text(const QString& name)
    {
        auto* found = item(name);
        return found ? QQmlProperty::read(found, "text").toString() : QString();
    }
    std::string textOf(const QString& name) { return text(name).toStdString(); }
    bool enabled(const QString& name)
    {
        auto* found = item(name);
        return found && found->isEnabled();
    }
    // Shown on screen: the item and all its parents are visible.
    bool shown(const QString& name)
    {
        auto* found = findItem(name);
        return found && found->isVisible();
    }
    // Waits until the window has laid out what changed (positioners move their items when polished).
    void laidOut(QQuickItem* item)
    {
        if (item->window()) {
            EXPECT_TRUE(QQuickTest::qWaitForPolish(item->window(), 60000));
        }
    }
    // A real mouse click at the item's centre (nothing happens on a disabled or hidden one).
    void click(const QString& name)
    {
        auto* found = item(name);
        if (!found)
            return;
        laidOut(found);
        QPointF centre = found->mapToScene(QPointF(found->width() / 2, found->height() / 2));
        QTest::mouseClick(found->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle(20);
    }
    // Drags a slider's handle to the fraction of its track, as a user would.
    void drag(QQuickItem* slider, double fraction)
    {
        laidOut(slider);
        double handle = slider->property("visualPosition").toDouble();
        auto at = [&](double f) {
            return slider->mapToScene(QPointF(7 + (slider->width() - 14) * f, slider->height() / 2)).toPoint();
        };
        QWindow* w = slider->window();
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(handle));
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(w, at(handle + (fraction - handle) * step / 8.0));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(fraction));
        settle(20);
    }
    // Types into a text field as a user would (focus, then keys), replacing its text.
    void type(const QString& name, const QString& value)
    {
        auto* found = item(name);
        if (!found)
            return;
        found->forceActiveFocus();
        QMetaObject::invokeMethod(found, "selectAll");
        if (value.isEmpty())
            QTest::keyClick(found->window(), Qt::Key_Backspace);
        for (QChar c : value)
            QTest::sendKeyEvent(QTest::Click, found->window(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        settle(20);
    }
    void pressReturn(const QString& name)
    {
        auto* found = item(name);
        if (!found)
            return;
        found->forceActiveFocus();
        QTest::keyClick(found->window(), Qt::Key_Return);
        settle(20);
    }
    void english()
    {
        model->setLanguage(kit::TanuLanguage::en);
        settle(10);
    }
    void turkish()
    {
        model->setLanguage(kit::TanuLanguage::tr);
        settle(10);
    }

    // Opens a file and waits until its tab is active.
    PDFTabDocument& open(const fs::path& file)
    {
        model->openURLs({file});
        waitIdle();
        settle(20);
        return active();
    }
};

} // namespace tanu::studio::test
