#pragma once

#include "app/Views/Inspector/InspectorPaneState.h"
#include "core/Models/PDFNormalizedPoint.h"

#include <QColor>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tanu::app {

// The signature pad's own state, for QML: the stroke being drawn, added to
// the model's saved signature (and stored at once) when the drag ends.
//
//   SignaturePadUIState { id: pad; model: studio }
//   MouseArea { onPositionChanged: pad.dragChanged(mouse.x, mouse.y, width, height) … }
//
// Points are fractions of the pad with the origin at its bottom left, y up,
// as the engine places a signature in its rectangle. Main thread only.
class SignaturePadUIState : public InspectorPaneState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList currentStroke READ currentStrokeList NOTIFY changed)
    // The saved strokes, then the current one once it has two points.
    Q_PROPERTY(QVariantList inkStrokes READ inkStrokes NOTIFY changed)
    // The model's stroke colour, opaque.
    Q_PROPERTY(QColor inkColor READ inkColor NOTIFY changed)
    Q_PROPERTY(bool hasSavedSignature READ hasSavedSignature NOTIFY changed)
    Q_PROPERTY(bool showsPlaceholder READ showsPlaceholder NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString clearCaption READ clearCaption NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)

  public:
    explicit SignaturePadUIState(QObject* parent = nullptr);

    // A position of a drag on a pad of that size (y down, from the top
    // left) as a point of the pad, each coordinate clamped into 0...1; none
    // on a pad 1 point wide or high or less.
    static std::optional<core::PDFNormalizedPoint> padPoint(double x, double y, double width, double height);

    const std::vector<core::PDFNormalizedPoint>& currentStroke() const { return currentStroke_; }
    QVariantList currentStrokeList() const;
    QVariantList inkStrokes() const;
    QColor inkColor() const;
    bool hasSavedSignature() const;
    bool showsPlaceholder() const;
    QString title() const;
    QString clearCaption() const;
    QString placeholder() const;

    // One change event of the drag: appends its point.
    Q_INVOKABLE void dragChanged(double x, double y, double width, double height);
    // Mouse-up: a stroke of two points or more joins the saved signature.
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void clear();

  protected:
    void followAreas(studio::VORUdovarViewModel& model) override { follow(model.editing()); }

  private:
    std::vector<core::PDFNormalizedPoint> currentStroke_;
};

} // namespace tanu::app
