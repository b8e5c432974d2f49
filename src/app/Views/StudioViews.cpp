/*
 * Prepares a QML engine for the studio's views: it initialises the kit, registers the canvas types
 * and publishes the shared objects as context properties on the root context. The canvas bridge
 * and the thumbnails get the same picture source, so both draw from one set of pages. All of this
 * has to be in place before a view is loaded, since the views look these names up.
 */
#include "app/Views/StudioViews.h"

#include "app/Canvas/PagePictureItem.h"
#include "app/Canvas/PdfCanvasItem.h"
#include "app/Models/VORUdovarViewModel.h"
#include "app/Views/StudioCanvasBridge.h"
#include "app/Views/StudioFileDrop.h"
#include "app/Views/StudioTexts.h"
#include "app/Views/StudioWindowDialogs.h"
#include "kit-ui/Account/TanuCreditsAccountStore.h"
#include "kit-ui/TanuKitUi.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// The module is linked statically: this reference keeps its QML files in
// every program that installs the views.
Q_IMPORT_QML_PLUGIN(TanuStudioPlugin)

namespace tanu::app {

void StudioViews::install(QQmlEngine& engine, studio::VORUdovarViewModel& model)
{
    kit::ui::TanuKitUi::initialize(engine);
    // The static locals make the registration run once per process, even when install() is called
    // for several engines.
    static const int canvasType = qmlRegisterType<PdfCanvasItem>("TanuPDF.Canvas", 1, 0, "PdfCanvas");
    static const int pictureType = qmlRegisterType<PagePictureItem>("TanuPDF.Canvas", 1, 0, "PagePicture");
    Q_UNUSED(canvasType);
    Q_UNUSED(pictureType);
    auto pictures = std::make_shared<PagePictureSource>();
    // The shared pointer owns the picture source, so QML's garbage collector must not delete it.
    QQmlEngine::setObjectOwnership(pictures.get(), QQmlEngine::CppOwnership);
    // The bridge holds a share of the pictures, which keeps the raw pointer published below valid
    // after this function returns. As a child of the engine, the bridge is deleted with it.
    auto* bridge = new StudioCanvasBridge(model, pictures, &engine);
    auto* texts = new StudioTexts(model, &engine);
    engine.rootContext()->setContextProperty("studio", &model);
    engine.rootContext()->setContextProperty("canvasBridge", bridge);
    engine.rootContext()->setContextProperty("pagePictures", pictures.get());
    engine.rootContext()->setContextProperty("texts", texts);
    engine.rootContext()->setContextProperty("fileDrop", new StudioFileDrop(model, &engine));
    engine.rootContext()->setContextProperty("creditsStore", &kit::ui::TanuCreditsAccountStore::shared());
    // The name exists from the start with a null object, so views can test it where no window
    // dialogs are installed. Calling install() after installWindowDialogs() would put the null
    // back.
    engine.rootContext()->setContextProperty("dialogs", QVariant::fromValue<QObject*>(nullptr));
}

void StudioViews::installWindowDialogs(QQmlEngine& engine, studio::VORUdovarViewModel& model)
{
    // The model keeps the dialogs as long as it lives (the whole process).
    auto dialogs = std::make_shared<StudioWindowDialogs>();
    engine.rootContext()->setContextProperty("dialogs", dialogs.get());
    model.setDialogs(dialogs);
}

const char* StudioViews::mainWindowUrl()
{
    return "qrc:/qt/qml/TanuStudio/Main.qml";
}

} // namespace tanu::app
