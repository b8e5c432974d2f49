#pragma once

#include "kit-ui/Glass/TanuFlowEngine.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// A row of chips that wraps: each child is laid out at its implicit size.
// The width a parent gives (anchors, layouts, an explicit width) is the row
// width; without one the row is unbounded and never wraps. The implicit size
// is the measured size.
class TanuFlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)

  public:
    explicit TanuFlowLayout(QQuickItem* parent = nullptr);

    qreal spacing() const { return engine_.spacing; }
    void setSpacing(qreal spacing);
    qreal lineSpacing() const { return engine_.lineSpacing; }
    void setLineSpacing(qreal lineSpacing);

    // Measures and places the children now (also done before each frame).
    Q_INVOKABLE void relayout();

  signals:
    void spacingChanged();
    void lineSpacingChanged();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

  private:
    void watch(QQuickItem* child);
    std::vector<QQuickItem*> laidOutChildren() const;

    TanuFlowEngine engine_;
    bool placing_ = false;
};

} // namespace tanu::kit::ui
