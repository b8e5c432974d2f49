#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tanu::app {

// Puts the studio's model into a state for a picture, with the steps of the
// script harness (open files, add edits, set settings…):
//
//   StudioSceneScript { id: script }
//   Component.onCompleted: script.run([{"call": "openURLs", "paths":
//   [script.freshCopy(Qt.resolvedUrl("sample.pdf"))]}],
//                                     Qt.resolvedUrl("."))
//
// Each step waits for the job it starts. Returns "" or the first failure.
// Main thread only.
class StudioSceneScript : public QObject {
    Q_OBJECT
    QML_ELEMENT

  public:
    explicit StudioSceneScript(QObject* parent = nullptr);
    // On the engine's `studio`; relative paths from `baseFolder` (a folder URL or path).
    Q_INVOKABLE QString run(const QVariant& steps, const QVariant& baseFolder);
    // A copy of the file under a name of its own, so that opening it makes a
    // new tab even where the model already shows the original ("" on failure).
    Q_INVOKABLE QString freshCopy(const QUrl& file);

  private:
    QTemporaryDir copies_;
    int copyCount_ = 0;
};

} // namespace tanu::app
