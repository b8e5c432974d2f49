/*
 * Converts the deep amber of the product palette into the QColor that QML reads.
 */
#include "app/Views/StudioStyle.h"

#include "kit-ui/Glass/TanuGlass.h"
#include "kit/Design/TanuProductPalette.h"

namespace tanu::app {

QColor StudioStyle::accent()
{
    return kit::ui::TanuGlass::toQColor(kit::accentColor(kit::TanuProductPalette::deepAmber));
}

} // namespace tanu::app
