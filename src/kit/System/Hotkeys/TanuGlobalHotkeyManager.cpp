/*
 * Registers desktop-wide hotkeys and runs an action for each press. registerHotkey translates the
 * stored key code and modifiers for the desktop, has the backend grab the key under a new id and
 * files the action under that id. A press returns from the backend with the id, goes through
 * hotKeyEventCallback and is posted to TanuMainExecutor, where the action is looked up and run.
 * The actions and their lock live in handlers_, which posted tasks share, so a task can outlast
 * the manager.
 */
#include "kit/System/Hotkeys/TanuGlobalHotkeyManager.h"

#include "kit/Utilities/TanuMainExecutor.h"
#include "platform/hotkey/GlobalHotKeys.h"

#include <utility>

namespace tanu::kit {

using platform::GlobalHotKeys;

namespace {

// Stored key code → X keysym: letters and digits are their lower-case
// characters, the rest the display's named keys.
constexpr std::pair<std::uint32_t, std::uint32_t> keysyms[] = {
    {0x00, 'a'},    {0x01, 's'},    {0x02, 'd'},    {0x03, 'f'},    {0x04, 'h'},    {0x05, 'g'},    {0x06, 'z'},
    {0x07, 'x'},    {0x08, 'c'},    {0x09, 'v'},    {0x0B, 'b'},    {0x0C, 'q'},    {0x0D, 'w'},    {0x0E, 'e'},
    {0x0F, 'r'},    {0x10, 'y'},    {0x11, 't'},    {0x12, '1'},    {0x13, '2'},    {0x14, '3'},    {0x15, '4'},
    {0x16, '6'},    {0x17, '5'},    {0x18, '='},    {0x19, '9'},    {0x1A, '7'},    {0x1B, '-'},    {0x1C, '8'},
    {0x1D, '0'},    {0x1E, ']'},    {0x1F, 'o'},    {0x20, 'u'},    {0x21, '['},    {0x22, 'i'},    {0x23, 'p'},
    {0x24, 0xff0d}, {0x25, 'l'},    {0x26, 'j'},    {0x27, '\''},   {0x28, 'k'},    {0x29, ';'},    {0x2A, '\\'},
    {0x2B, ','},    {0x2C, '/'},    {0x2D, 'n'},    {0x2E, 'm'},    {0x2F, '.'},    {0x30, 0xff09}, {0x31, ' '},
    {0x32, '`'},    {0x33, 0xff08}, {0x35, 0xff1b}, {0x60, 0xffc2}, {0x61, 0xffc3}, {0x62, 0xffc4}, {0x63, 0xffc0},
    {0x64, 0xffc5}, {0x65, 0xffc6}, {0x67, 0xffc8}, {0x69, 0xffca}, {0x6A, 0xffcd}, {0x6B, 0xffcb}, {0x6D, 0xffc7},
    {0x6F, 0xffc9}, {0x71, 0xffcc}, {0x72, 0xff6a}, {0x73, 0xff50}, {0x74, 0xff55}, {0x75, 0xffff}, {0x76, 0xffc1},
    {0x77, 0xff57}, {0x78, 0xffbf}, {0x79, 0xff56}, {0x7A, 0xffbe}, {0x7B, 0xff51}, {0x7C, 0xff53}, {0x7D, 0xff54},
    {0x7E, 0xff52},
};

} // namespace

TanuGlobalHotkeyManager::TanuGlobalHotkeyManager(Backend backend)
{
    if (!backend) {
        backend = [](std::function<void(std::uint32_t)> onPress) { return GlobalHotKeys::system(std::move(onPress)); };
    }
    // The press arrives on the backend's thread; the manager outlives it
    // (the backend is released first in the destructor).
    hotKeys_ = backend([this](std::uint32_t id) {
        const HotKeyID event{signature, id};
        (void)hotKeyEventCallback(&event, this);
    });
}

TanuGlobalHotkeyManager::~TanuGlobalHotkeyManager()
{
    hotKeys_.reset(); // ungrabs every key and stops the event thread
    std::lock_guard guard(handlers_->lock);
    handlers_->actions.clear(); // presses still queued find nothing
}

// None means the table has no entry, as for 0x0A, and registerHotkey then fails. Zero could not
// serve as that mark for key codes, since 0x00 is the letter a.
std::optional<std::uint32_t> TanuGlobalHotkeyManager::keysym(std::uint32_t keyCode)
{
    for (const auto& [code, sym] : keysyms) {
        if (code == keyCode) {
            return sym;
        }
    }
    return std::nullopt;
}

// Command becomes super and option becomes alt; bits other than these four flags are dropped.
// Command with shift gives super | shift.
std::uint32_t TanuGlobalHotkeyManager::desktopModifiers(std::uint32_t carbonModifiers)
{
    std::uint32_t modifiers = 0;
    if (carbonModifiers & TanuHotkeyDescriptor::commandFlag) {
        modifiers |= GlobalHotKeys::super;
    }
    if (carbonModifiers & TanuHotkeyDescriptor::shiftFlag) {
        modifiers |= GlobalHotKeys::shift;
    }
    if (carbonModifiers & TanuHotkeyDescriptor::optionFlag) {
        modifiers |= GlobalHotKeys::alt;
    }
    if (carbonModifiers & TanuHotkeyDescriptor::controlFlag) {
        modifiers |= GlobalHotKeys::control;
    }
    return modifiers;
}

std::optional<std::uint32_t> TanuGlobalHotkeyManager::registerHotkey(const TanuHotkeyDescriptor& descriptor,
                                                                     Action action)
{
    const std::uint32_t id = nextID_++; // used up even when the desktop refuses
    const auto sym = keysym(descriptor.keyCode);
    // The checks run left to right, so the backend is only asked when it exists and the key code
    // is known. The action is stored after the grab succeeds, so a refused key leaves no entry
    // behind.
    if (!hotKeys_ || !sym || !hotKeys_->registerKey(id, *sym, desktopModifiers(descriptor.carbonModifiers))) {
        return std::nullopt;
    }
    std::lock_guard guard(handlers_->lock);
    handlers_->actions[id] = std::move(action);
    return id;
}

// Erasing the action also silences a press that is queued but not yet looked up. An unknown id
// leaves the map unchanged.
void TanuGlobalHotkeyManager::unregister(std::uint32_t id)
{
    if (hotKeys_) {
        hotKeys_->unregisterKey(id);
    }
    std::lock_guard guard(handlers_->lock);
    handlers_->actions.erase(id);
}

void TanuGlobalHotkeyManager::unregisterAll()
{
    std::map<std::uint32_t, Action> actions;
    {
        std::lock_guard guard(handlers_->lock);
        // The swap empties the map in one step, so queued presses find nothing from here on. The
        // backend calls, and the destruction of the actions, then happen without the lock.
        actions.swap(handlers_->actions);
    }
    if (hotKeys_) {
        for (const auto& [id, action] : actions) {
            hotKeys_->unregisterKey(id);
        }
    }
}

// Success means that the press was queued, not that an action ran. Events with a foreign signature
// are turned away, since their ids could coincide with ids given out here.
std::int32_t TanuGlobalHotkeyManager::hotKeyEventCallback(const HotKeyID* event, TanuGlobalHotkeyManager* manager)
{
    if (event == nullptr || manager == nullptr || event->signature != signature) {
        return eventNotHandledErr;
    }
    // The task holds the handlers, not the manager: a key whose action was
    // removed in the meantime, or whose manager is gone, does nothing.
    TanuMainExecutor::post([handlers = manager->handlers_, id = event->id] {
        // The action is copied under the lock and run after its release, so it can itself call
        // registerHotkey or unregister, which take the same lock.
        Action action;
        {
            std::lock_guard guard(handlers->lock);
            if (auto found = handlers->actions.find(id); found != handlers->actions.end()) {
                action = found->second;
            }
        }
        // Empty when the id is no longer filed, or when an empty action was registered; calling it
        // would throw.
        if (action) {
            action();
        }
    });
    return noErr;
}

} // namespace tanu::kit
