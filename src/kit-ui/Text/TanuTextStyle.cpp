/*
 * Builds the views' fonts from the application font, either by looking up a named style in a
 * constant table or from a free size and weight. Named styles use whole pixel sizes, while free
 * sizes are converted to points so that fractions survive.
 */
#include "kit-ui/Text/TanuTextStyle.h"

#include <QGuiApplication>
#include <QScreen>

#include <array>

namespace tanu::kit::ui {
namespace {
// Rows may not be reordered freely: fontFor() takes index 5, the body style, as its fallback.
constexpr std::array table = std::to_array<TanuTextStyle::Style>({
    {"largeTitle", 26, QFont::Normal},
    {"title", 22, QFont::Normal},
    {"title2", 17, QFont::Normal},
    {"title3", 15, QFont::Normal},
    {"headline", 13, QFont::DemiBold},
    {"body", 13, QFont::Normal},
    {"callout", 12, QFont::Normal},
    {"subheadline", 11, QFont::Normal},
    {"footnote", 10, QFont::Normal},
    {"caption", 10, QFont::Normal},
    {"caption2", 10, QFont::Normal},
});
} // namespace

TanuTextStyle::TanuTextStyle(QObject* parent) : QObject(parent) {}

std::span<const TanuTextStyle::Style> TanuTextStyle::styles()
{
    return table;
}

std::optional<TanuTextStyle::Style> TanuTextStyle::style(std::string_view name)
{
    for (const auto& s : table)
        if (s.name == name)
            return s;
    return std::nullopt;
}

QFont TanuTextStyle::fontFor(std::string_view name, bool monospacedDigits)
{
    const Style s = style(name).value_or(table[5]);
    QFont font = QGuiApplication::font();
    // Replaces only the family list; size and weight are set afterwards in both cases.
    if (monospacedDigits)
        font.setFamilies({QString::fromLatin1(monospacedDigitFamily)});
    font.setPixelSize(s.pointSize);
    font.setWeight(s.weight);
    return font;
}

QFont TanuTextStyle::sizedFont(double points, int weight)
{
    QFont font = QGuiApplication::font();
    // Text is sized in device-independent pixels; a fractional size goes
    // through the point size at the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 dpi, 12.5 becomes 12.5 * 72 / 96 = 9.375 points, which Qt renders as 12.5 pixels;
    // setPixelSize takes only whole numbers.
    font.setPointSizeF(points * 72.0 / dpi);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QFont TanuTextStyle::font(const QString& name, bool monospacedDigits) const
{
    return fontFor(name.toStdString(), monospacedDigits);
}

} // namespace tanu::kit::ui
