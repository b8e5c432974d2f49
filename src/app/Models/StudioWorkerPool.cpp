/*
 * Holds the studio's one thread pool, made on the first call.
 */
#include "app/Models/StudioWorkerPool.h"

#include <QThreadPool>

namespace tanu::studio {

QThreadPool& studioWorkerPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace tanu::studio
