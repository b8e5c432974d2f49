#pragma once

#include <QQmlEngineExtensionPlugin>

namespace tanu::kit::ui {

// The QML module `TanuKit`: registers its types and, on the engine that
// imports it first, the image providers its views draw through. Qt starts
// a static module's plugin on one engine of the process alone: every other
// engine gets them from TanuKitUi::initialize.
class TanuKitPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

  public:
    explicit TanuKitPlugin(QObject* parent = nullptr);
    void initializeEngine(QQmlEngine* engine, const char* uri) override;
    // Adds the image providers that `engine` does not have yet.
    static void addImageProviders(QQmlEngine& engine);
};

} // namespace tanu::kit::ui
