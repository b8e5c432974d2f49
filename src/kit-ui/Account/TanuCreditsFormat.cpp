/*
 * Forwards the progress bar's width calculation to TanuCreditsUIFormatter, which holds the
 * clamping rules.
 */
#include "TanuCreditsFormat.h"

#include "TanuCreditsUIFormatter.h"

namespace tanu::kit::ui {

double TanuCreditsFormat::progressFillWidth(double ratio, double availableWidth) const
{
    return TanuCreditsUIFormatter::progressFillWidth(ratio, availableWidth);
}

} // namespace tanu::kit::ui
