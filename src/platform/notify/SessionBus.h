#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tanu::platform {

// The desktop session's message bus (D-Bus through GDBus): system-wide
// notifications by name, bus-name ownership and the running programs' names.
//
// Notifications are broadcast signals: interface "com.tanuforge.Notification",
// member "Posted", object path "/com/tanuforge/Notification", the
// notification's name as the first string argument and, only for a
// notification that carries an object (a short text), that text as a second
// one. Observers match on the first argument, so any name (dots included) can
// be posted and observed. Every notification of the suite travels this way.
//
// One connection per process, opened on first use from the address in the
// environment at that moment; its signals are dispatched on a thread of its
// own. Every function is thread-safe and reports an unreachable bus as
// failure (false, empty), never by throwing.
class SessionBus {
  public:
    SessionBus() = delete;

    // A registered observer; destroying it stops the deliveries. A delivery
    // already running may still finish after the destructor returns.
    class Observer {
      public:
        virtual ~Observer() = default;
    };

    // Broadcasts the notification, with its object when there is one; false
    // when the bus cannot be reached.
    static bool post(const std::string& name, const std::optional<std::string>& object = std::nullopt);

    // Calls `handler` on the bus thread for every notification of this name
    // (posted by this or any other process of the session). Nothing when the
    // bus cannot be reached.
    static std::unique_ptr<Observer> observe(const std::string& name, std::function<void()> handler);
    // The same, handing over the notification's object (none when it came
    // without one).
    static std::unique_ptr<Observer> observeWithObject(const std::string& name,
                                                       std::function<void(std::optional<std::string>)> handler);

    // The well-known names that currently have an owner on the bus.
    static std::vector<std::string> ownedNames();

    // Asks the owner of `busName` to come to the front, through the desktop's
    // application interface (org.freedesktop.Application.Activate on the
    // object path made from the name). False when nobody answered.
    static bool activateApplication(const std::string& busName);
    // Asks the owner of `busName` to open `uris` (org.freedesktop.Application.Open),
    // which brings it to the front as well. False when nobody answered.
    static bool openInApplication(const std::string& busName, const std::vector<std::string>& uris);

    // Holding a well-known name, as a running program announces itself; the
    // name is released when the object is destroyed.
    class NameOwnership {
      public:
        virtual ~NameOwnership() = default;
    };
    // The desktop's application interface is answered on the name's object
    // path; on the bus thread, `onActivate` runs for each Activate call and
    // `onOpen` with the URIs of each Open call (without `onOpen`, an Open
    // counts as an Activate). Nothing when the name is taken by another
    // connection or the bus cannot be reached.
    static std::unique_ptr<NameOwnership> ownName(const std::string& busName, std::function<void()> onActivate = {},
                                                  std::function<void(std::vector<std::string>)> onOpen = {});
};

} // namespace tanu::platform
