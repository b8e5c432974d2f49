/*
 * Connects the kit's executor to Qt with a closure that posts each task to the application object.
 * The weak pointer is tested when a task is posted.
 */
#include "kit-ui/Utilities/TanuQtMainExecutor.h"

#include "kit/Utilities/TanuMainExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace tanu::kit::ui {

void TanuQtMainExecutor::install()
{
    QPointer<QCoreApplication> application = QCoreApplication::instance();
    TanuMainExecutor::install([application](TanuMainExecutor::Task task) {
        if (!application)
            return;
        QMetaObject::invokeMethod(application.data(), std::move(task), Qt::QueuedConnection);
    });
}

} // namespace tanu::kit::ui
