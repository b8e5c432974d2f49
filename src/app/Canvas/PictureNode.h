#pragma once

#include <QImage>
#include <QRectF>

class QQuickItem;
class QSGNode;

namespace tanu::app {

// The scene node of an item that shows one picture: `image` over `rect` of
// the item (none for a null image or an empty rect), replacing `old`, the
// node the item had. The node's texture is made from the image without a
// copy of its own and replaces the one before, so an item holds its picture
// once; a painted item keeps two pictures of its size, the one it paints
// into and the one it painted first. The image is shown pixel for pixel,
// unfiltered.
QSGNode* pictureNode(QQuickItem& item, QSGNode* old, const QImage& image, const QRectF& rect);

} // namespace tanu::app
