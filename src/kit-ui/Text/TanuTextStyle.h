#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>
#include <string_view>

namespace tanu::kit::ui {

// The text styles of the views: one point size and weight per style, in the
// desktop's sans-serif. In QML: `font: TanuTextStyle.headline`, or
// `TanuTextStyle.font("caption", true)` for tabular (monospaced) digits.
class TanuTextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QFont largeTitle READ largeTitle CONSTANT)
    Q_PROPERTY(QFont title READ title CONSTANT)
    Q_PROPERTY(QFont title2 READ title2 CONSTANT)
    Q_PROPERTY(QFont title3 READ title3 CONSTANT)
    Q_PROPERTY(QFont headline READ headline CONSTANT)
    Q_PROPERTY(QFont body READ body CONSTANT)
    Q_PROPERTY(QFont callout READ callout CONSTANT)
    Q_PROPERTY(QFont subheadline READ subheadline CONSTANT)
    Q_PROPERTY(QFont footnote READ footnote CONSTANT)
    Q_PROPERTY(QFont caption READ caption CONSTANT)
    Q_PROPERTY(QFont caption2 READ caption2 CONSTANT)

  public:
    struct Style {
        std::string_view name;
        int pointSize;
        QFont::Weight weight;
    };
    // The family whose digits all have one width.
    static constexpr const char* monospacedDigitFamily = "DejaVu Sans";

    explicit TanuTextStyle(QObject* parent = nullptr);

    static std::span<const Style> styles();
    static std::optional<Style> style(std::string_view name);
    // The style's font (sizes are points of the views, i.e. device-independent
    // pixels); an unknown name gives the body style.
    static QFont fontFor(std::string_view name, bool monospacedDigits = false);

    Q_INVOKABLE QFont font(const QString& name, bool monospacedDigits = false) const;
    // The desktop's sans-serif at a size of the views that need not be whole
    // (12.5), with a weight (QFont::Weight; Font.Medium in QML).
    static QFont sizedFont(double points, int weight);
    Q_INVOKABLE QFont sized(double points, int weight = QFont::Normal) const { return sizedFont(points, weight); }
    // The same in the desktop's monospaced family (figures, badges).
    static constexpr const char* monospacedFamily = "DejaVu Sans Mono";
    Q_INVOKABLE QFont mono(double points, int weight = QFont::Normal) const
    {
        QFont font = sizedFont(points, weight);
        font.setFamilies({QString::fromLatin1(monospacedFamily)});
        return font;
    }

    QFont largeTitle() const { return fontFor("largeTitle"); }
    QFont title() const { return fontFor("title"); }
    QFont title2() const { return fontFor("title2"); }
    QFont title3() const { return fontFor("title3"); }
    QFont headline() const { return fontFor("headline"); }
    QFont body() const { return fontFor("body"); }
    QFont callout() const { return fontFor("callout"); }
    QFont subheadline() const { return fontFor("subheadline"); }
    QFont footnote() const { return fontFor("footnote"); }
    QFont caption() const { return fontFor("caption"); }
    QFont caption2() const { return fontFor("caption2"); }
};

} // namespace tanu::kit::ui
