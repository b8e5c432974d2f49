/*
 * Picks the hot-key backend by session type and falls back to the other when the first is
 * unavailable.
 */
#include "platform/hotkey/GlobalHotKeys.h"

#include "platform/system/DesktopSession.h"

namespace tanu::platform {

std::unique_ptr<GlobalHotKeys> GlobalHotKeys::system(PressHandler onPress)
{
    if (desktop::sessionType() == desktop::SessionType::wayland) {
        // Passed as a copy, because the fallback still needs the handler.
        if (auto portalKeys = portal(onPress)) {
            return portalKeys;
        }
        return x11(std::move(onPress));
    }
    if (auto display = x11(onPress)) {
        return display;
    }
    return portal(std::move(onPress));
}

} // namespace tanu::platform
