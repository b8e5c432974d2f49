#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The suite's vector mark, silver-white, filling the item's square: one body
// gradient and one diagonal sheen across all three pieces, so the light falls
// over the mark as one surface.
class TanuSuiteMark : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

  public:
    explicit TanuSuiteMark(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    // Draws the mark into a W × H rectangle at the painter's origin.
    static void draw(QPainter& painter, double width, double height);
};

} // namespace tanu::kit::ui
