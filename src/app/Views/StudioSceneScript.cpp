/*
 * Runs a list of harness steps from QML against the engine's model, one after another, and turns
 * an exception into the returned text. The steps go through JSON because the harness takes them in
 * that form. Copies of sample files live in a temporary folder that goes away with this object.
 */
#include "app/Views/StudioSceneScript.h"

#include "app/Models/StudioScriptHarness.h"
#include "app/Models/VORUdovarViewModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QUrl>

namespace tanu::app {

StudioSceneScript::StudioSceneScript(QObject* parent) : QObject(parent) {}

QString StudioSceneScript::run(const QVariant& steps, const QVariant& baseFolder)
{
    QQmlContext* context = QQmlEngine::contextForObject(this);
    auto* model = context ? qobject_cast<studio::VORUdovarViewModel*>(
                                context->contextProperty(QStringLiteral("studio")).value<QObject*>())
                          : nullptr;
    if (!model)
        return QStringLiteral("no studio model");
    // An array written in QML can arrive wrapped in a QJSValue, which has to be unpacked into a
    // plain list before it can become JSON.
    QVariant list = steps.canConvert<QJSValue>() ? steps.value<QJSValue>().toVariant() : steps;
    const QUrl url = baseFolder.toUrl();
    const std::filesystem::path base = (url.isLocalFile() ? url.toLocalFile() : baseFolder.toString()).toStdString();
    try {
        const platform::Json json =
            platform::Json::parse(QJsonDocument::fromVariant(list).toJson(QJsonDocument::Compact).toStdString());
        for (const auto& step : json.asArray()) {
            studio::StudioScriptHarness::perform(*model, step, base);
            QElapsedTimer timer;
            timer.start();
            // One pass over the events comes first, so that work the step only queued can start
            // before the model is asked whether it is busy.
            QCoreApplication::processEvents();
            // The events must keep running here, as a job's result may arrive through them. The
            // limit of 60 seconds counts anew for each step; after it the next step runs.
            while (model->hasWorkInFlight() && timer.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

QString StudioSceneScript::freshCopy(const QUrl& file)
{
    const QString source = file.isLocalFile() ? file.toLocalFile() : file.toString();
    // The counter keeps two copies of the same file apart: "1-sample.pdf", then "2-sample.pdf".
    // QFile::copy does not overwrite an existing file.
    const QString target =
        copies_.filePath(QString::number(++copyCount_) + QLatin1Char('-') + QFileInfo(source).fileName());
    return copies_.isValid() && QFile::copy(source, target) ? target : QString();
}

} // namespace tanu::app
