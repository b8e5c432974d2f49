#pragma once

#include "kit/Localization/TanuLanguage.h"
#include "kit/System/LiveStatus/TanuVirtualMemorySummary.h"

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace tanu::kit::ui {

// What the virtual-memory header pill shows for a summary: the pressure tint,
// the symbol and the title ("VM: Pool 2.00 GB + Swap 512.0 MB", "VM ON").
// QML: `TanuVirtualMemoryPillState { summary: {...}; language: "en" }`.
// Main thread only.
class TanuVirtualMemoryPillState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap summary READ summaryMap WRITE setSummaryMap NOTIFY changed)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)

  public:
    explicit TanuVirtualMemoryPillState(QObject* parent = nullptr);

    void setSummary(const TanuVirtualMemorySummary& summary);
    QVariantMap summaryMap() const;
    void setSummaryMap(const QVariantMap& map);
    QString language() const { return language_; }
    void setLanguage(const QString& language);

    QString title() const;
    QString symbol() const;
    QColor tint() const;
    QString tooltip() const;

    // Brings up the memory application (a running one is activated); the
    // click of a pill without a handler of its own.
    Q_INVOKABLE void openMemoryApp() const;

    static std::string title(const TanuVirtualMemorySummary& summary, TanuLanguage language);
    // Critical, then an active expansion (violet), then warning, else cyan.
    static QColor tint(const TanuVirtualMemorySummary& summary);

  signals:
    void changed();

  private:
    TanuLanguage lang() const;

    TanuVirtualMemorySummary summary_;
    QString language_;
};

} // namespace tanu::kit::ui
