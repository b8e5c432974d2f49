/*
 * Paints the mark by scaling each piece's corners from the 64-unit box to the target size and
 * filling the outline twice, body first and sheen over it. paint() only passes on the item's size;
 * draw() needs no item, so it works with any painter.
 */
#include "kit-ui/Brand/TanuSuiteMark.h"

#include "kit-ui/Brand/TanuBrandMarkGeometry.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tanu::kit::ui {

TanuSuiteMark::TanuSuiteMark(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TanuSuiteMark::paint(QPainter* painter)
{
    draw(*painter, width(), height());
}

void TanuSuiteMark::draw(QPainter& painter, double width, double height)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Both gradients span the whole rectangle rather than one piece, which lets the shading run on
    // across the gaps.
    QLinearGradient body(0, 0, width, height);
    body.setColorAt(0, QColor(255, 255, 255));
    body.setColorAt(0.55, QColor(238, 241, 246));
    body.setColorAt(1, QColor(195, 202, 216));
    QLinearGradient sheen(0, height, width, 0);
    sheen.setColorAt(0.3, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.55f));
    sheen.setColorAt(0.7, QColor(255, 255, 255, 0));
    // The axes scale separately, so a target that is not square stretches the mark.
    const double sx = width / TanuBrandMarkGeometry::viewBoxSize, sy = height / TanuBrandMarkGeometry::viewBoxSize;
    for (const auto& piece : TanuBrandMarkGeometry::allPieces()) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.moveTo(piece[0].x * sx, piece[0].y * sy);
        for (size_t i = 1; i < piece.size(); ++i)
            path.lineTo(piece[i].x * sx, piece[i].y * sy);
        path.closeSubpath();
        painter.fillPath(path, body);
        painter.fillPath(path, sheen);
    }
}

} // namespace tanu::kit::ui
