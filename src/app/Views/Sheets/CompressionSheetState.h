#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"

namespace tanu::app {

// The compression sheet around the compress-and-OCR pane: its title, the
// active tab's name and size, Done, and the running job's label and progress.
class CompressionSheetState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString doneText READ doneText NOTIFY changed)
    Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

  public:
    static constexpr double width = 440;

    using InspectorPaneState::InspectorPaneState;

    QString title() const { return t("Optimize & Compress PDF", "PDF Optimize Et ve Sıkıştır"); }
    // "Report — 2.4 MB"; empty without a tab.
    QString subtitle() const;
    QString doneText() const { return t("Done", "Kapat"); }
    QString busyLabel() const;
    double progress() const;

    Q_INVOKABLE void done();

  protected:
    bool followsJobProgress() const override { return true; }
};

} // namespace tanu::app
