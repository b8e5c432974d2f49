#pragma once

#include "kit-ui/Suite/TanuSuiteActions.h"
#include "kit/Localization/TanuLanguage.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

namespace tanu::kit::ui {

// The chips of the suite's quick-actions strip and what each one sends: the
// memory application's offload, thaw and disk lab, the process manager's
// kill, targeter, quick HUD and analytics, the system monitor's HUD and
// thermals. A group shows when its application is not `currentApp` and its
// tool or its desktop entry is found (probed anew on every change and on
// `refresh()`). `frozenAppCount` and `problematicCount` are -1 while the host
// has no summary or status. Each action's outcome arrives as `feedback(text)`.
// Main thread only.
class TanuSuiteQuickActionsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentApp READ currentApp WRITE setCurrentApp NOTIFY changed)
    Q_PROPERTY(int frozenAppCount READ frozenAppCount WRITE setFrozenAppCount NOTIFY changed)
    Q_PROPERTY(int problematicCount READ problematicCount WRITE setProblematicCount NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY changed)

  public:
    // The chips, in display order.
    enum Chip {
        smartOffload = 1,
        thawApps,
        diskLab,
        killFrozen,
        targetWindow,
        quickKillHUD,
        usage24h,
        pulseHUD,
        thermals,
    };
    Q_ENUM(Chip)

    explicit TanuSuiteQuickActionsState(QObject* parent = nullptr);

    QString currentApp() const { return currentApp_; }
    void setCurrentApp(const QString& app);
    int frozenAppCount() const { return frozenAppCount_; }
    void setFrozenAppCount(int count);
    int problematicCount() const { return problematicCount_; }
    void setProblematicCount(int count);
    QString language() const { return language_; }
    void setLanguage(const QString& language);
    bool compact() const { return compact_; }
    void setCompact(bool compact);

    void setExecutor(TanuSuiteActions::Executor executor) { executor_ = std::move(executor); }
    void setCommandBus(std::shared_ptr<const TanuSuiteCommandBus> bus) { bus_ = std::move(bus); }

    // Maps of `chip`, `title`, `symbol`, `tint`, `emphasized`, `tooltip`; empty when no group is reachable.
    QVariantList chips() const;
    QString headerTitle() const;

    Q_INVOKABLE void refresh();
    // Sends the chip's command; a chip that is not shown does nothing.
    Q_INVOKABLE void trigger(int chip);

  signals:
    void changed();
    void feedback(const QString& text);

  private:
    TanuLanguage lang() const;
    std::optional<TanuSuiteApp> current() const;
    bool shows(Chip chip) const;

    QString currentApp_;
    int frozenAppCount_ = -1;
    int problematicCount_ = -1;
    QString language_;
    bool compact_ = false;
    // Reachable: the memory application, the process manager, the system monitor.
    std::array<bool, 3> reachable_{};
    TanuSuiteActions::Executor executor_;
    std::shared_ptr<const TanuSuiteCommandBus> bus_;
};

} // namespace tanu::kit::ui
