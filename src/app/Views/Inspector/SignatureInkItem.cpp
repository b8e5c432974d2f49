/*
 * Stores the strokes and colour set from QML and paints them, scaling unit-square points to the
 * item's present size. Setters only schedule a repaint; the points are converted anew in each
 * paint().
 */
#include "app/Views/Inspector/SignatureInkItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace tanu::app {

SignatureInkItem::SignatureInkItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SignatureInkItem::setStrokes(const QVariantList& strokes)
{
    strokes_ = strokes;
    emit strokesChanged();
    update();
}

void SignatureInkItem::setColor(const QColor& color)
{
    color_ = color;
    emit colorChanged();
    update();
}

void SignatureInkItem::paint(QPainter* painter)
{
    QPen pen(color_, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    // The paths are open lines; a brush would fill the area between a stroke's ends.
    painter->setBrush(Qt::NoBrush);
    const double w = width(), h = height();
    for (const QVariant& strokeValue : strokes_) {
        const QVariantList points = strokeValue.toList();
        if (points.size() < 2)
            continue;
        QPainterPath path;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QVariantMap p = points[i].toMap();
            // On an item 200 wide and 100 high, (0.25, 0.9) lands at (50, 10): y is flipped
            // because the painter counts it downwards.
            const QPointF at(p.value("x").toDouble() * w, (1 - p.value("y").toDouble()) * h);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        painter->drawPath(path);
    }
}

} // namespace tanu::app
