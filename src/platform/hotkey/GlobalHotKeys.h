#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tanu::platform {

// System-wide keyboard shortcuts through the desktop: an X11 display
// (XGrabKey on the root window, with its own connection and event thread), or
// the desktop portal's global shortcuts where the portal offers them.
//
// A key is an X keysym with modifiers; the lock keys (Caps Lock, Num Lock)
// never stop a shortcut from firing. Registering answers only after the
// display has processed the grab: a combination another program holds is
// refused. Pressed keys are reported on the backend's own thread.
class GlobalHotKeys {
  public:
    enum Modifier : std::uint32_t { shift = 1, control = 2, alt = 4, super = 8 };
    using PressHandler = std::function<void(std::uint32_t id)>;

    virtual ~GlobalHotKeys() = default;

    // False when the combination is taken (by another program, or another id
    // of this one) or no key produces the keysym. The same id again replaces
    // its earlier combination.
    virtual bool registerKey(std::uint32_t id, std::uint32_t keysym, std::uint32_t modifiers) = 0;
    virtual void unregisterKey(std::uint32_t id) = 0;

    // The X11 display of $DISPLAY; none when it cannot be opened.
    static std::unique_ptr<GlobalHotKeys> x11(PressHandler onPress);
    // Whether the session bus's desktop portal offers global shortcuts
    // (org.freedesktop.portal.GlobalShortcuts answers with its version).
    static bool portalOffersGlobalShortcuts();
    // The portal's global shortcuts, one portal session per key; none when
    // the portal does not offer them. Registering waits for the desktop's
    // answer (it may ask the user first, up to a minute); a trigger the
    // desktop does not bind is refused.
    static std::unique_ptr<GlobalHotKeys> portal(PressHandler onPress);
    // The session's service: under Wayland the portal when it offers global
    // shortcuts, else the X11 display; under X11 the display, else the portal.
    static std::unique_ptr<GlobalHotKeys> system(PressHandler onPress);
};

} // namespace tanu::platform
