#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tanu::kit::ui {

// What the brand mark shows and its lockup's proportions. Styles: "app"
// (a given product), "currentApp" (the running program's product) and
// "tanuvoxSuite" (the suite's mark).
class TanuBrandMarkRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double automaticLockupMinSize READ automaticLockupMinSize CONSTANT)

  public:
    static constexpr double lockupMinSize = 18;

    explicit TanuBrandMarkRules(QObject* parent = nullptr);

    double automaticLockupMinSize() const { return lockupMinSize; }

    // ⌈size × 1.18⌉: the suite mark's side in a lockup.
    Q_INVOKABLE static double suiteMarkSize(double size);
    // max(round(size × 0.24), 5) between the lockup's items.
    Q_INVOKABLE static double lockupSpacing(double size);
    // max(round(size × 0.62), 12): the hairline's height.
    Q_INVOKABLE static double hairlineHeight(double size);

    // The product the mark shows: the given one for "app", the running
    // program's for "currentApp" (empty when it names none), none for the suite.
    Q_INVOKABLE static QString shownApp(const QString& style, const QString& app);
    static std::optional<QString> currentApp();

    // Whether the mark is the lockup: never for the suite's mark or a product
    // that cannot be shown; else `showSuiteMark` when given (a bool), else
    // size ≥ 18.
    static bool rendersSuiteLockup(const QString& shownApp, std::optional<bool> showSuiteMark, double size);
    Q_INVOKABLE static bool rendersSuiteLockup(const QString& style, const QString& app, const QVariant& showSuiteMark,
                                               double size);
};

} // namespace tanu::kit::ui
