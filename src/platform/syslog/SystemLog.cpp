#include "platform/syslog/SystemLog.h"

#include <syslog.h>

namespace tanu::platform {

namespace {
int priorityOf(SystemLogType type)
{
    switch (type) {
    case SystemLogType::debug:
        return LOG_DEBUG;
    case SystemLogType::info:
        return LOG_INFO;
    case SystemLogType::error:
        return LOG_ERR;
    }
    return LOG_INFO;
}
} // namespace

SystemLog::SystemLog(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category))
{
}

bool SystemLog::isEnabled(SystemLogType type) const
{
    // setlogmask(0) reads the mask without changing it.
    return (setlogmask(0) & LOG_MASK(priorityOf(type))) != 0;
}

void SystemLog::write(SystemLogType type, std::string_view message) const
{
    std::string line;
    line.reserve(subsystem_.size() + category_.size() + message.size() + 3);
    line.append(subsystem_).append(" ").append(category_).append(": ").append(message);
    // The text goes in as an argument, never as the format.
    syslog(LOG_USER | priorityOf(type), "%s", line.c_str());
}

} // namespace tanu::platform
