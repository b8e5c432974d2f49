/*
 * Hooks the QML module into an engine: construction keeps the type registration linked, and engine
 * initialisation adds the emblem image provider.
 */
#include "kit-ui/TanuKitPlugin.h"

#include "kit-ui/Emblem/TanuEmblemImageProvider.h"

#include <QQmlEngine>

// Declared outside the namespace because the generated function is global.
void qml_register_types_TanuKit();

namespace tanu::kit::ui {

TanuKitPlugin::TanuKitPlugin(QObject* parent) : QQmlEngineExtensionPlugin(parent)
{
    // Keeps the generated type registration linked in.
    volatile auto registration = &qml_register_types_TanuKit;
    Q_UNUSED(registration);
}

void TanuKitPlugin::initializeEngine(QQmlEngine* engine, const char* uri)
{
    Q_UNUSED(uri);
    addImageProviders(*engine);
}

void TanuKitPlugin::addImageProviders(QQmlEngine& engine)
{
    const QString emblems = QString::fromLatin1(TanuEmblemImageProvider::providerId);
    // Checking first makes repeated calls harmless; the engine takes ownership of the new
    // provider.
    if (!engine.imageProvider(emblems))
        engine.addImageProvider(emblems, new TanuEmblemImageProvider);
}

} // namespace tanu::kit::ui
