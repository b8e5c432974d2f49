/*
 * Claims a session bus name for the first process and lets a later one call Open on its owner,
 * which passes the paths on as a signal.
 */
#include "app/App/StudioInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tanu::app {

bool StudioInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return true;
    if (!bus.registerService(serviceName)) return false;
    bus.registerObject("/", this, QDBusConnection::ExportScriptableSlots);
    return true;
}

bool StudioInstance::handOver(const QStringList& paths)
{
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, "/", serviceName, "Open");
    call << paths;
    // Blocks for at most five seconds; an error reply or a timeout gives false.
    QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void StudioInstance::Open(const QStringList& paths) { emit openRequested(paths); }

} // namespace tanu::app
