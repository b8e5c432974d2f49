/*
 * Answers QML image requests in two stages: parse() checks the id and splits it into a request,
 * and image() fetches the emblem from the renderer and tints it if a colour was asked for. A
 * failure in either stage ends as a null image. The class keeps no state of its own between
 * requests.
 */
#include "kit-ui/Emblem/TanuEmblemImageProvider.h"

#include "kit/Design/TanuAppIdentity.h"
#include "kit/Design/TanuEmblemRenderer.h"

#include <QPainter>

#include <cmath>

namespace tanu::kit::ui {

TanuEmblemImageProvider::TanuEmblemImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

std::optional<TanuEmblemImageProvider::Request> TanuEmblemImageProvider::parse(const QString& id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    // "tanupdf/24@2" has two parts, and a template with its colour makes four; three would be a
    // template lacking its colour.
    if (parts.size() != 2 && parts.size() != 4)
        return std::nullopt;
    Request request;
    request.app = parts[0];
    const QStringList size = parts[1].split(QLatin1Char('@'));
    if (size.size() != 2)
        return std::nullopt;
    bool pointsOk = false, scaleOk = false;
    request.points = size[0].toDouble(&pointsOk);
    request.scale = size[1].toDouble(&scaleOk);
    if (!pointsOk || !scaleOk || !std::isfinite(request.points) || !std::isfinite(request.scale))
        return std::nullopt;
    if (parts.size() == 4) {
        const QColor color = QColor::fromString(QLatin1Char('#') + parts[3]);
        if (parts[2] != QLatin1String("template") || !color.isValid())
            return std::nullopt;
        request.templateColor = color;
    }
    return request;
}

QImage TanuEmblemImageProvider::image(const Request& request)
{
    const auto app = TanuAppIdentity::fromRawValue(request.app.toStdString());
    if (!app)
        return {};
    const auto emblem =
        TanuEmblemRenderer::image(*app, request.points, request.scale, request.templateColor.has_value());
    const auto& bitmap = *emblem->bitmap;
    // Both are premultiplied ARGB in native byte order.
    QImage image(bitmap.data(), bitmap.width(), bitmap.height(), bitmap.stride(), QImage::Format_ARGB32_Premultiplied);
    // The QImage above only borrows the bitmap's memory; the copy owns its pixels and stays valid
    // after `emblem` is released.
    image = image.copy();
    if (request.templateColor) {
        QPainter painter(&image);
        // SourceIn keeps the emblem's alpha and replaces its colour, so a half-covered edge pixel
        // becomes the template colour at half strength.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *request.templateColor);
    }
    return image;
}

QImage TanuEmblemImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The id already fixes the pixel size, so the size QML asks for has no effect.
    Q_UNUSED(requestedSize);
    const auto request = parse(id);
    QImage result = request ? image(*request) : QImage();
    if (size)
        *size = result.size();
    return result;
}

} // namespace tanu::kit::ui
