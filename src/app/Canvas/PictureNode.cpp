/*
 * Builds or reuses the scene graph node for one picture, and deletes the node when there is no
 * window or nothing to draw.
 */
#include "app/Canvas/PictureNode.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGImageNode>

#include <memory>

namespace tanu::app {

QSGNode* pictureNode(QQuickItem& item, QSGNode* old, const QImage& image, const QRectF& rect)
{
    QQuickWindow* window = item.window();
    if (!window || image.isNull() || rect.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(old);
    if (!node) {
        node = window->createImageNode();
        node->setOwnsTexture(true);
    }
    // The texture before goes now, whether or not the node would delete it.
    std::unique_ptr<QSGTexture> before(node->texture());
    // Ownership is off during the swap so that only `before` deletes the old texture; turned on
    // again, it ties the new one to the node.
    node->setOwnsTexture(false);
    node->setTexture(window->createTextureFromImage(image));
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Nearest);
    node->setRect(rect);
    return node;
}

} // namespace tanu::app
