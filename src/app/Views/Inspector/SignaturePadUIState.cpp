/*
 * Collects the points of a drag into a current stroke and, when the drag ends, appends it to the
 * signature kept in the model's editing store. dragChanged() is called once per point and
 * dragEnded() closes the stroke; only then is anything saved. The ink shown joins both sources, so
 * a stroke stays visible while it moves from one to the other.
 */
#include "app/Views/Inspector/SignaturePadUIState.h"

#include "app/Models/VORUdovarViewModel.h"

#include <QVariantMap>

#include <algorithm>

namespace tanu::app {

using core::PDFNormalizedPoint;

namespace {

QVariantList strokeList(const std::vector<PDFNormalizedPoint>& stroke)
{
    QVariantList points;
    for (const auto& p : stroke)
        points.push_back(QVariantMap{{"x", double(p.x)}, {"y", double(p.y)}});
    return points;
}

} // namespace

SignaturePadUIState::SignaturePadUIState(QObject* parent) : InspectorPaneState(parent) {}

std::optional<PDFNormalizedPoint> SignaturePadUIState::padPoint(double x, double y, double width, double height)
{
    // Keeps the divisions below away from a pad with no size yet.
    if (width <= 1 || height <= 1)
        return std::nullopt;
    // Into the pad's y-up unit square; at most 1 first, then nothing below 0.
    auto unit = [](double v) { return std::max(std::min(v, 1.0), 0.0); };
    // On a 300 × 100 pad, the position (330, 25) gives (1, 0.75): x is clamped from 1.1, and y is
    // flipped.
    return PDFNormalizedPoint{unit(x / width), unit(1 - y / height)};
}

QVariantList SignaturePadUIState::currentStrokeList() const
{
    return strokeList(currentStroke_);
}

QVariantList SignaturePadUIState::inkStrokes() const
{
    QVariantList strokes;
    if (model())
        for (const auto& stroke : model()->editing().savedSignatureStrokes())
            strokes.push_back(strokeList(stroke));
    // The same minimum as in dragEnded(), so a lone point is neither drawn nor saved.
    if (currentStroke_.size() >= 2)
        strokes.push_back(strokeList(currentStroke_));
    return strokes;
}

QColor SignaturePadUIState::inkColor() const
{
    if (!model())
        return Qt::black;
    const auto& c = model()->editing().editStrokeColor();
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), 1.0f);
}

bool SignaturePadUIState::hasSavedSignature() const
{
    return model() && !model()->editing().savedSignatureStrokes().empty();
}

bool SignaturePadUIState::showsPlaceholder() const
{
    // An unfinished stroke hides the placeholder from its first point, before there is ink to see.
    return !hasSavedSignature() && currentStroke_.empty();
}

QString SignaturePadUIState::title() const
{
    return model() ? t("Signature Pad (draw below, then click PDF)", "İmza Alanı (aşağı çizin, sonra PDF'e tıklayın)")
                   : QString();
}

QString SignaturePadUIState::clearCaption() const
{
    return model() ? t("Clear", "Temizle") : QString();
}

QString SignaturePadUIState::placeholder() const
{
    return model() ? t("Sign here…", "Buraya imzalayın…") : QString();
}

void SignaturePadUIState::dragChanged(double x, double y, double width, double height)
{
    // A drag that leaves the pad still adds points, held at its edge; only a pad too small to
    // measure adds none.
    if (auto point = padPoint(x, y, width, height)) {
        currentStroke_.push_back(*point);
        emit changed();
    }
}

void SignaturePadUIState::dragEnded()
{
    if (model() && currentStroke_.size() > 1) {
        // Works on a copy and sets the whole list back, so the store gets the change through its
        // setter; persistSignature() must come after that to store the new stroke.
        auto strokes = model()->editing().savedSignatureStrokes();
        strokes.push_back(currentStroke_);
        model()->editing().setSavedSignatureStrokes(std::move(strokes));
        model()->persistSignature();
    }
    // Done for unsaved strokes too. Nothing marks the start of a drag, so leftover points would be
    // joined to the next stroke.
    currentStroke_.clear();
    emit changed();
}

void SignaturePadUIState::clear()
{
    if (model()) {
        // The empty signature is persisted as well, so that the cleared strokes do not remain
        // stored.
        model()->editing().setSavedSignatureStrokes({});
        model()->persistSignature();
    }
    currentStroke_.clear();
    emit changed();
}

} // namespace tanu::app
