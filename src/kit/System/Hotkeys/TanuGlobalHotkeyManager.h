#pragma once

#include "kit/System/Hotkeys/TanuHotkeyDescriptor.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tanu::platform {
class GlobalHotKeys;
}

namespace tanu::kit {

// System-wide keyboard shortcuts: a registered key fires even while another
// program is in front, and its action runs on the main thread (through
// TanuMainExecutor), never on the thread that noticed the press.
//
// On Linux the keys are grabbed on the X11 display (the session's $DISPLAY),
// or, under Wayland, bound through the desktop portal's global shortcuts
// when the portal offers them; the stored key codes are translated to the
// desktop's keys when registered, command to the Super key, option to Alt.
// Without either every registration fails. Identifiers are never reused,
// also not after a failure.
//
// register, unregister and unregisterAll belong on the main thread.
// Destroying the manager releases its keys first: no press reaches it after.
class TanuGlobalHotkeyManager {
  public:
    using Action = std::function<void()>;
    using Backend = std::function<std::unique_ptr<platform::GlobalHotKeys>(std::function<void(std::uint32_t)>)>;

    // The four characters "TANU", the first in the most significant byte.
    static constexpr std::uint32_t signature = 0x54414E55;
    static constexpr std::int32_t noErr = 0;
    static constexpr std::int32_t eventNotHandledErr = -9874;

    // What a press reports: the signature and the manager's identifier.
    struct HotKeyID {
        std::uint32_t signature = 0;
        std::uint32_t id = 0;
    };

    // The desktop's service by default; tests pass their own.
    explicit TanuGlobalHotkeyManager(Backend backend = {});
    ~TanuGlobalHotkeyManager();
    TanuGlobalHotkeyManager(const TanuGlobalHotkeyManager&) = delete;
    TanuGlobalHotkeyManager& operator=(const TanuGlobalHotkeyManager&) = delete;

    // The new identifier, or none when the desktop refuses the key (taken by
    // another program, or a key code the display has no key for).
    std::optional<std::uint32_t> registerHotkey(const TanuHotkeyDescriptor& descriptor, Action action);
    void unregister(std::uint32_t id);
    void unregisterAll();

    // A press: another signature (or no event or manager) is not handled;
    // otherwise the id's action is queued to the main thread and noErr
    // returned at once.
    static std::int32_t hotKeyEventCallback(const HotKeyID* event, TanuGlobalHotkeyManager* manager);

    // The X keysym of a stored key code; none for a code without one.
    static std::optional<std::uint32_t> keysym(std::uint32_t keyCode);
    // The desktop's modifiers (platform::GlobalHotKeys::Modifier) of a stored mask.
    static std::uint32_t desktopModifiers(std::uint32_t carbonModifiers);

  private:
    struct Handlers {
        std::mutex lock;
        std::map<std::uint32_t, Action> actions;
    };

    std::uint32_t nextID_ = 1;
    std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
    std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
};

} // namespace tanu::kit
