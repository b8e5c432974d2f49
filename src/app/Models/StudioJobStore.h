#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <string>

namespace tanu::studio {

// What the studio shows of its work: whether a job runs, its label and
// progress, and the toast that reports how work ended. The model runs the
// jobs and says here when one starts, moves on and ends.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's: a job's progress re-evaluates what shows progress, nothing
// else.
class StudioJobStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString busyLabel READ busyLabelText NOTIFY changed)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY changed)
    Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY changed)
    Q_PROPERTY(bool hasToast READ hasToast NOTIFY changed)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY changed)

  public:
    // A toast stays `toastMilliseconds`.
    StudioJobStore(int toastMilliseconds, QObject* parent);

    bool isBusy() const { return isBusy_; }
    const std::string& busyLabel() const { return busyLabel_; }
    QString busyLabelText() const { return QString::fromStdString(busyLabel_); }
    double progressValue() const { return progressValue_; }
    const std::optional<std::string>& toastMessage() const { return toastMessage_; }
    QString toastMessageText() const { return QString::fromStdString(toastMessage_.value_or("")); }
    bool hasToast() const { return toastMessage_.has_value(); }
    // The kind of the last toast shown (kept once it is gone).
    bool toastIsError() const { return toastIsError_; }

    // A job under `label` starts, at no progress; false while one runs.
    bool begin(const std::string& label);
    void setProgressValue(double value);
    void finish();
    // Replaces any toast shown; it goes after its time.
    void showToast(const std::string& message, bool isError);

  signals:
    void changed();

  private:
    bool isBusy_ = false;
    std::string busyLabel_;
    double progressValue_ = 0.0;
    std::optional<std::string> toastMessage_;
    bool toastIsError_ = false;
    int toastMilliseconds_;
    QTimer toastTimer_;
};

} // namespace tanu::studio
