/*
 * Tracks one job and one toast, announcing each change with changed(). A job goes through begin(),
 * setProgressValue() and finish(); the toast runs on its own timer, so finish() leaves it shown.
 */
#include "app/Models/StudioJobStore.h"

#include "app/Models/StudioQtValues.h"

namespace tanu::studio {

StudioJobStore::StudioJobStore(int toastMilliseconds, QObject* parent)
    : QObject(parent), toastMilliseconds_(toastMilliseconds)
{
    // A repeating timer would keep emitting changed() after the toast is gone.
    toastTimer_.setSingleShot(true);
    connect(&toastTimer_, &QTimer::timeout, this, [this] {
        toastMessage_.reset();
        emit changed();
    });
}

bool StudioJobStore::begin(const std::string& label)
{
    // A refused start leaves the running job's label and progress alone.
    if (isBusy_)
        return false;
    isBusy_ = true;
    busyLabel_ = label;
    progressValue_ = 0;
    emit changed();
    return true;
}

void StudioJobStore::setProgressValue(double value)
{
    assignAndAnnounce(*this, progressValue_, value);
}

void StudioJobStore::finish()
{
    isBusy_ = false;
    busyLabel_.clear();
    progressValue_ = 0;
    emit changed();
}

void StudioJobStore::showToast(const std::string& message, bool isError)
{
    toastTimer_.stop();
    toastMessage_ = message;
    toastIsError_ = isError;
    emit changed();
    toastTimer_.start(toastMilliseconds_);
}

} // namespace tanu::studio
