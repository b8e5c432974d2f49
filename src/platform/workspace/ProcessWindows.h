#pragma once

#include <vector>

// The windows of running programs on the desktop's display.
namespace tanu::platform::desktop {

// Asks the window manager to bring forward (and restore) the top-most window
// that one of these processes shows: on an X11 display, the window of the
// manager's client list whose _NET_WM_PID is one of them, activated with
// _NET_ACTIVE_WINDOW. False without an X11 display, without a manager that
// lists its windows, or when none of the processes shows a window there.
bool activateWindowOfProcesses(const std::vector<int>& pids);

} // namespace tanu::platform::desktop
