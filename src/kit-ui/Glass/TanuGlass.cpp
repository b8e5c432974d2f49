/*
 * Exposes the kit's colour tokens to QML by converting each one to a QColor when its getter is
 * called. The getters hold no state and share toQColor(), so a token's value is changed in
 * TanuGlassTokens and not here. Since the properties are CONSTANT, QML bindings do not watch for
 * later changes.
 */
#include "kit-ui/Glass/TanuGlass.h"

#include "kit/Design/TanuGlassTokens.h"

namespace tanu::kit::ui {

TanuGlass::TanuGlass(QObject* parent) : QObject(parent) {}

// Passes the channels through unscaled, as fractions where 1 is full intensity. Alpha must lie
// between 0 and 1, since fromRgbF returns an invalid colour otherwise.
QColor TanuGlass::toQColor(const TanuColor& color)
{
    return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(color.a));
}

QColor TanuGlass::surface1() const
{
    return toQColor(TanuGlassTokens::surface1);
}
QColor TanuGlass::surface2() const
{
    return toQColor(TanuGlassTokens::surface2);
}
QColor TanuGlass::surface3() const
{
    return toQColor(TanuGlassTokens::surface3);
}
QColor TanuGlass::borderSubtle() const
{
    return toQColor(TanuGlassTokens::borderSubtle);
}
QColor TanuGlass::borderStrong() const
{
    return toQColor(TanuGlassTokens::borderStrong);
}
QColor TanuGlass::textPrimary() const
{
    return toQColor(TanuGlassTokens::textPrimary);
}
QColor TanuGlass::textSecondary() const
{
    return toQColor(TanuGlassTokens::textSecondary);
}
QColor TanuGlass::textMuted() const
{
    return toQColor(TanuGlassTokens::textMuted);
}
QColor TanuGlass::success() const
{
    return toQColor(TanuGlassTokens::success);
}
QColor TanuGlass::warning() const
{
    return toQColor(TanuGlassTokens::warning);
}
QColor TanuGlass::danger() const
{
    return toQColor(TanuGlassTokens::danger);
}
QColor TanuGlass::accentViolet() const
{
    return toQColor(TanuGlassTokens::accentViolet);
}
QColor TanuGlass::accentCyan() const
{
    return toQColor(TanuGlassTokens::accentCyan);
}

} // namespace tanu::kit::ui
