#pragma once

#include <string>
#include <string_view>

namespace tanu::platform {

// The severities the system log mirror distinguishes.
enum class SystemLogType { debug, info, error };

// A handle on the system log (syslog(3), which journald collects) for one
// subsystem and category. Each line carries both, as the process-wide syslog
// identity belongs to the program and not to one handle.
class SystemLog {
  public:
    SystemLog(std::string subsystem, std::string category);

    const std::string& subsystem() const { return subsystem_; }
    const std::string& category() const { return category_; }

    // Whether the process's syslog mask lets this type through.
    bool isEnabled(SystemLogType type) const;
    // Writes "<subsystem> <category>: <message>" at the matching priority.
    void write(SystemLogType type, std::string_view message) const;

  private:
    std::string subsystem_;
    std::string category_;
};

} // namespace tanu::platform
