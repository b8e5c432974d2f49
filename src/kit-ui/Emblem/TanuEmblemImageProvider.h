#pragma once

#include <QQuickImageProvider>

#include <optional>

namespace tanu::kit::ui {

// Serves the product emblems to QML as `image://tanuemblem/<id>`, with the id
//   <raw value>/<points>@<device pixel ratio>[/template/<rrggbb or aarrggbb>]
// ("tanupdf/24@2"): the renderer's cached image for that point size at that
// ratio, pixel for pixel; a template emblem is its shape filled with the colour.
// Unknown products or malformed ids give a null image. Any thread.
class TanuEmblemImageProvider : public QQuickImageProvider {
  public:
    static constexpr const char* providerId = "tanuemblem";

    struct Request {
        QString app;
        double points = 0;
        double scale = 1;
        std::optional<QColor> templateColor;
    };

    TanuEmblemImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static std::optional<Request> parse(const QString& id);
    // The emblem image of a request; null when the product is unknown.
    static QImage image(const Request& request);
};

} // namespace tanu::kit::ui
