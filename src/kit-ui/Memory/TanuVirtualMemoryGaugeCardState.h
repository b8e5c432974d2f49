#pragma once

#include "kit-ui/Suite/TanuSuiteActions.h"
#include "kit/Localization/TanuLanguage.h"
#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tanu::kit::ui {

// What the virtual-memory gauge card shows for a summary (badges, the two
// bars, the four figure tiles, which actions are offered) and its three
// actions addressed to the memory application. `sourceApp` is the raw value
// of the host application, the sender of the commands. Outcomes arrive as
// `feedback(text)`: the two commands' results, and a failure of Disk Lab.
// The probes of the memory application (installed, tool found) are read
// anew on every change and on `refresh()`. Main thread only.
class TanuVirtualMemoryGaugeCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap summary READ summaryMap WRITE setSummaryMap NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString sourceApp READ sourceApp WRITE setSourceApp NOTIFY changed)
    Q_PROPERTY(bool vmActive READ vmActive NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString stateBadge READ stateBadge NOTIFY changed)
    Q_PROPERTY(bool showsLiveBadge READ showsLiveBadge NOTIFY changed)
    Q_PROPERTY(QString effectiveBadge READ effectiveBadge NOTIFY changed)
    Q_PROPERTY(bool showsActions READ showsActions NOTIFY changed)
    Q_PROPERTY(bool showsThaw READ showsThaw NOTIFY changed)
    Q_PROPERTY(bool showsDiskLab READ showsDiskLab NOTIFY changed)
    Q_PROPERTY(QString smartOffloadTitle READ smartOffloadTitle NOTIFY changed)
    Q_PROPERTY(QString thawTitle READ thawTitle NOTIFY changed)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)

  public:
    explicit TanuVirtualMemoryGaugeCardState(QObject* parent = nullptr);

    void setSummary(const TanuVirtualMemorySummary& summary);
    QVariantMap summaryMap() const;
    void setSummaryMap(const QVariantMap& map);
    QString language() const { return language_; }
    void setLanguage(const QString& language);
    QString sourceApp() const { return sourceApp_; }
    void setSourceApp(const QString& app);

    // For tests and hosts with a mailbox of their own.
    void setExecutor(TanuSuiteActions::Executor executor) { executor_ = std::move(executor); }
    void setCommandBus(std::shared_ptr<const TanuSuiteCommandBus> bus) { bus_ = std::move(bus); }

    bool vmActive() const { return summary_.isAnyVirtualMemoryActive(); }
    QColor statusColor() const;
    QString title() const;
    QString stateBadge() const;
    bool showsLiveBadge() const { return summary_.isRodaZAZRunning; }
    // Empty when nothing is allocated.
    QString effectiveBadge() const;
    bool showsActions() const { return cliAvailable_ || installed_; }
    bool showsThaw() const { return summary_.frozenAppCount >= 1; }
    bool showsDiskLab() const { return installed_; }
    QString smartOffloadTitle() const;
    QString thawTitle() const;
    // Two maps of `title`, `value`, `fraction`, `usesAccent` (else `tint`).
    QVariantList bars() const;
    // Four maps of `label`, `value`, `detail`, `tint`.
    QVariantList tiles() const;

    // Physical use in percent: 0…100, 0 without a total.
    static double physicalPercent(const TanuVirtualMemorySummary& summary);
    // Swap use in whole percent: 0…100, 0 without a total.
    static std::int64_t swapPercent(const TanuVirtualMemorySummary& summary);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void smartOffload();
    Q_INVOKABLE void thawAll();
    Q_INVOKABLE void openDiskLab();

  signals:
    void changed();
    void feedback(const QString& text);

  private:
    TanuLanguage lang() const;
    std::optional<TanuSuiteApp> source() const;
    void runCommand(TanuSuiteCommandKind kind);
    void probe();

    TanuVirtualMemorySummary summary_;
    QString language_;
    QString sourceApp_;
    bool installed_ = false;
    bool cliAvailable_ = false;
    TanuSuiteActions::Executor executor_;
    std::shared_ptr<const TanuSuiteCommandBus> bus_;
};

} // namespace tanu::kit::ui
