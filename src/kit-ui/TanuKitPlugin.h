#pragma once

#include <QQmlEngineExtensionPlugin>

namespace tanu::kit::ui {

// The QML module `TanuKit`: registers its types and, on every engine that
// imports it, the image providers its views draw through.
class TanuKitPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

  public:
    explicit TanuKitPlugin(QObject* parent = nullptr);
    void initializeEngine(QQmlEngine* engine, const char* uri) override;
};

} // namespace tanu::kit::ui
