/*
 * Keeps a pane in step with one model by relaying several sources into a single changed() signal.
 * Setting a model drops the old connections, then wires the model itself, the areas a subclass
 * names in followAreas(), and the job store. Getters hold no copies: they go through tab() or the
 * model on each call and fall back to null or false without one.
 */
#include "app/Views/Inspector/InspectorPaneState.h"

#include "app/Models/VORUdovarViewModel.h"
#include "kit/Localization/TanuText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace tanu::app {

InspectorPaneState::InspectorPaneState(QObject* parent) : QObject(parent) {}

void InspectorPaneState::setModel(studio::VORUdovarViewModel* model)
{
    // Without these disconnects the previous model would keep triggering changed() here, and
    // setting the same model twice would deliver each signal twice.
    disconnect(connection_);
    disconnect(jobsConnection_);
    for (const auto& connection : areaConnections_)
        disconnect(connection);
    areaConnections_.clear();
    model_ = model;
    if (model_) {
        connection_ = connect(model_, &studio::VORUdovarViewModel::changed, this, &InspectorPaneState::changed);
        followAreas(*model_);
        // Taken before the job store is connected, so the first job signal is compared with this
        // model's state and not the previous one's.
        wasBusy_ = model_->isBusy();
        jobsConnection_ = connect(model_->jobStore(), &studio::StudioJobStore::changed, this, [this] {
            if (followsJobProgress() || model_->isBusy() != wasBusy_) {
                wasBusy_ = model_->isBusy();
                emit changed();
            }
        });
    }
    emit modelChanged();
    emit changed();
}

QObject* InspectorPaneState::modelObject() const
{
    return model_.data();
}

void InspectorPaneState::setModelObject(QObject* model)
{
    // An object of another type casts to null, which detaches the pane.
    setModel(qobject_cast<studio::VORUdovarViewModel*>(model));
}

studio::PDFTabDocument* InspectorPaneState::tab() const
{
    return model_ ? model_->activeTab() : nullptr;
}

bool InspectorPaneState::isLocked() const
{
    auto* current = tab();
    return current && current->isLocked();
}

bool InspectorPaneState::isBusy() const
{
    return model_ && model_->isBusy();
}

double InspectorPaneState::steppedValue(double value, double from, double to, double step)
{
    if (!std::isfinite(value))
        return from;
    double v = std::fmin(std::fmax(value, from), to);
    if (!(step > 0))
        return v;
    // With from 0.25, to 1, step 0.2 and value 0.93, stop and last are both 0.85; the end is 0.07
    // away against 0.08, so the result is 1.
    double stop = from + std::round((v - from) / step) * step;
    double last = from + std::floor((to - from) / step) * step;
    // Past the last whole step the upper end is the next stop.
    if (stop > to || (v > last && to - v < v - last))
        stop = to;
    else if (stop > last)
        stop = last;
    // 0.25 + 14 × 0.05 lands on 0.95, not 0.9500000000000001.
    return std::round(stop * 1e9) / 1e9;
}

QString InspectorPaneState::t(std::string_view en, std::string_view tr) const
{
    auto language = model_ ? model_->language() : kit::TanuLanguage::current();
    return QString::fromStdString(kit::tanuText(en, tr, language));
}

void InspectorPaneState::copyWithToast(const QString& text, std::string_view toastEn, std::string_view toastTr)
{
    if (!model_)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    model_->showToast(kit::tanuText(toastEn, toastTr, model_->language()), false);
}

} // namespace tanu::app
