#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "kit/System/LiveStatus/RodaZAZOffloadLiveProgress.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace tanu::kit::ui {

// What the offload progress banner shows for the memory application's
// progress record: the accent, the step badge, the texts, the bar's fill and
// the four step pills. A fraction outside 0…1 (a record read from the live
// file keeps what the file says) is clamped for the percentage and the fill.
// Main thread only.
class TanuOffloadProgressBannerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap progress READ progressMap WRITE setProgressMap NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY changed)
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString phaseTitle READ phaseTitle NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString bytesText READ bytesText NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(double fillFraction READ fillFraction NOTIFY changed)
    Q_PROPERTY(QString cancelTitle READ cancelTitle NOTIFY changed)
    Q_PROPERTY(QVariantList pills READ pills NOTIFY changed)

  public:
    explicit TanuOffloadProgressBannerState(QObject* parent = nullptr);

    void setProgress(const RodaZAZOffloadLiveProgress& progress);
    QVariantMap progressMap() const;
    void setProgressMap(const QVariantMap& map);
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    bool isRunning() const { return progress_.isRunning; }
    bool isCompleted() const { return progress_.isCompletedSummary; }
    QColor accent() const;
    QString badgeText() const;
    QString phaseTitle() const;
    QString detail() const;
    // Empty unless a target is known and the offload runs.
    QString bytesText() const;
    QString percentText() const;
    double fillFraction() const { return clampedFraction(progress_.fractionCompleted); }
    QString cancelTitle() const;
    // Four maps of `title`, `tint`, `opacity`, `symbol`, `emphasized`, `done`, `current`.
    QVariantList pills() const;

    // 0…1; not a number gives 0.
    static double clampedFraction(double fraction);
    // The clamped fraction in whole percent, halves away from zero.
    static std::int64_t percent(double fraction);

  signals:
    void changed();

  private:
    TanuLanguage lang() const;

    RodaZAZOffloadLiveProgress progress_;
    QString language_;
};

} // namespace tanu::kit::ui
