#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::app {

// Draws signature strokes over its whole area: each stroke of two points or
// more as straight segments, 2.2 points wide with round caps and joins, a
// point (x, y) of the unit square (origin bottom left, y up) at
// (x × width, (1 − y) × height). Takes no mouse input.
class SignatureInkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // A list of strokes, each a list of {x, y}.
    Q_PROPERTY(QVariantList strokes READ strokes WRITE setStrokes NOTIFY strokesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

  public:
    explicit SignatureInkItem(QQuickItem* parent = nullptr);

    QVariantList strokes() const { return strokes_; }
    void setStrokes(const QVariantList& strokes);
    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

  signals:
    void strokesChanged();
    void colorChanged();

  private:
    QVariantList strokes_;
    QColor color_ = Qt::black;
};

} // namespace tanu::app
