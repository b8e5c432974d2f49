/*
 * Holds one thread pool for the process, built on the first call.
 */
#include "kit-ui/Utilities/TanuWorkerPool.h"

#include <QThreadPool>

namespace tanu::kit::ui {

QThreadPool& tanuWorkerPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace tanu::kit::ui
