#pragma once

#include <QObject>
#include <QStringList>

namespace tanu::app {

// One studio per desktop session: the first start owns a name on the session
// bus; a later start hands its files to it and ends.
class StudioInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tanuforge.TanuPDF")
public:
    static constexpr const char* serviceName = "com.tanuforge.TanuPDF";

    // True when this process now owns the name (or no session bus exists).
    bool claim();
    // Hands the absolute paths to the studio that owns the name.
    static bool handOver(const QStringList& paths);

public slots:
    Q_SCRIPTABLE void Open(const QStringList& paths);

signals:
    void openRequested(const QStringList& paths);
};

} // namespace tanu::app
