/*
 * Arranges visible child items in wrapping rows, with the engine doing the arithmetic. Changes to
 * the children, the gaps or the item's size call polish(), which lets Qt Quick merge several
 * changes into one updatePolish() before the next frame. That runs relayout(), which measures,
 * publishes the implicit size and then positions the children. The placing_ flag keeps the size
 * changes made during this pass from starting another.
 */
#include "kit-ui/Glass/TanuFlowLayout.h"

namespace tanu::kit::ui {

TanuFlowLayout::TanuFlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void TanuFlowLayout::setSpacing(qreal spacing)
{
    // Returning on an equal value stops needless passes and keeps two-way bindings from signalling
    // in circles.
    if (engine_.spacing == spacing)
        return;
    engine_.spacing = spacing;
    emit spacingChanged();
    polish();
}

void TanuFlowLayout::setLineSpacing(qreal lineSpacing)
{
    if (engine_.lineSpacing == lineSpacing)
        return;
    engine_.lineSpacing = lineSpacing;
    emit lineSpacingChanged();
    polish();
}

// A hidden child takes neither a slot nor a gap, and keeps its last geometry until it is shown
// again.
std::vector<QQuickItem*> TanuFlowLayout::laidOutChildren() const
{
    std::vector<QQuickItem*> children;
    for (QQuickItem* child : childItems())
        if (child->isVisible())
            children.push_back(child);
    return children;
}

void TanuFlowLayout::watch(QQuickItem* child)
{
    // Watches the implicit size, not the actual one, because relayout() itself sets the actual
    // size. UniqueConnection keeps a child that is added again from being connected twice.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void TanuFlowLayout::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange) {
        watch(data.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // Without this, a child moved to another parent would go on scheduling passes here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void TanuFlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a new size can alter the wrapping; child positions are relative to this item, so moving
    // it needs no pass.
    if (!placing_ && newGeometry.size() != oldGeometry.size())
        polish();
}

void TanuFlowLayout::updatePolish()
{
    relayout();
}

void TanuFlowLayout::relayout()
{
    // Setting sizes below can run bindings and handlers that call back into this method; such
    // nested calls end here.
    if (placing_)
        return;
    placing_ = true;
    const auto children = laidOutChildren();
    std::vector<platform::Size> sizes;
    sizes.reserve(children.size());
    for (QQuickItem* child : children)
        sizes.push_back({child->implicitWidth(), child->implicitHeight()});
    // A width the parent set is the row width; the implicit width alone is not.
    const std::optional<double> available = widthValid() ? std::optional<double>(width()) : std::nullopt;
    const auto measured = engine_.measure(sizes, available);
    // Must come before place(): without an explicit width, width() follows the implicit width. Two
    // children 50 and 40 wide with a gap of 8 measure 98, so the bounds become 98 wide and the row
    // stays whole.
    setImplicitSize(measured.width, measured.height);
    const auto points = engine_.place(sizes, {0, 0, width(), height()});
    // points holds one entry per child in the same order, so a single index serves all three
    // vectors.
    for (size_t i = 0; i < children.size(); ++i) {
        children[i]->setPosition({points[i].x, points[i].y});
        // The next pass reads implicit sizes again, so the size set here is not itself taken as a
        // measurement.
        children[i]->setSize({sizes[i].width, sizes[i].height});
    }
    // Cleared last, so that later size changes schedule a pass again.
    placing_ = false;
}

} // namespace tanu::kit::ui
