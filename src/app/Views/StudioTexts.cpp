#include "app/Views/StudioTexts.h"

#include "app/Models/VORUdovarViewModel.h"
#include "kit/Localization/TanuText.h"

#include <cmath>

namespace tanu::app {

StudioTexts::StudioTexts(studio::VORUdovarViewModel& model, QObject* parent) : QObject(parent), model_(model) {}

QString StudioTexts::t(const QString& en, const QString& tr) const
{
    return QString::fromStdString(kit::tanuText(en.toStdString(), tr.toStdString(), model_.language()));
}

QString StudioTexts::percent(double factor) const
{
    return QString::number(std::lround(factor * 100)) + QLatin1Char('%');
}

} // namespace tanu::app
