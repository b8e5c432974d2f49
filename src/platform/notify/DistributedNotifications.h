#pragma once

// Notifications between the user's programs: a D-Bus broadcast signal on the
// session bus (path /com/tanuforge/Suite, interface com.tanuforge.Suite,
// member Notification, arguments: name, has-object flag, object text).
//
//   DistributedNotifications::post("com.tanuforge.suite.telemetryUpdated");
//   auto observer = DistributedNotifications::observe("com.tanuforge.suite.telemetryUpdated",
//       [](std::optional<std::string> object) { ... });   // on the observer's own thread
//   observer.reset();                                       // stops listening
//
// Nothing here fails towards the caller: without a session bus, posting does
// nothing and an observer hears nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tanu::platform {

class DistributedNotificationObserver {
  public:
    virtual ~DistributedNotificationObserver() = default;
    // Whether the observer is connected to the session bus and listening.
    virtual bool isListening() const = 0;
};

class DistributedNotifications {
  public:
    DistributedNotifications() = delete;

    // True when the signal was handed to the bus.
    static bool post(const std::string& name, const std::optional<std::string>& object = std::nullopt);

    // Calls the handler on a thread of the observer for every notification of
    // that name, until the observer is destroyed.
    static std::unique_ptr<DistributedNotificationObserver>
    observe(const std::string& name, std::function<void(std::optional<std::string> object)> handler);
};

} // namespace tanu::platform
