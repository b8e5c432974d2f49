#include "platform/workspace/ProcessWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace tanu::platform::desktop {

namespace {

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayClose>;

struct XFreeData {
    void operator()(unsigned char* data) const { XFree(data); }
};

// Windows come and go while they are read: an error about one that has just
// gone is no reason to end the program (Xlib's default handler would).
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

class IgnoredErrors {
  public:
    IgnoredErrors() : lock_(mutex()), previous_(XSetErrorHandler(ignoreError)) {}
    ~IgnoredErrors() { XSetErrorHandler(previous_); }

  private:
    static std::mutex& mutex()
    {
        static std::mutex shared;
        return shared;
    }
    std::lock_guard<std::mutex> lock_;
    int (*previous_)(Display*, XErrorEvent*);
};

// A property of 32-bit items (Xlib hands them over as longs).
std::vector<unsigned long> longsOf(Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actualType, &format, &count, &after,
                           &raw) != Success)
        return {};
    std::unique_ptr<unsigned char, XFreeData> data(raw);
    if (!raw || actualType != type || format != 32)
        return {};
    const auto* items = reinterpret_cast<const unsigned long*>(raw);
    return std::vector<unsigned long>(items, items + count);
}

} // namespace

bool activateWindowOfProcesses(const std::vector<int>& pids)
{
    if (pids.empty())
        return false;
    IgnoredErrors ignored;
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    Display* d = display.get();
    const Window root = DefaultRootWindow(d);
    // Bottom to top: the last window of the processes is the top-most one.
    auto windows = longsOf(d, root, XInternAtom(d, "_NET_CLIENT_LIST_STACKING", False), XA_WINDOW);
    if (windows.empty())
        windows = longsOf(d, root, XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW);
    const Atom wmPid = XInternAtom(d, "_NET_WM_PID", False);
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const auto pid = longsOf(d, *window, wmPid, XA_CARDINAL);
        if (pid.size() != 1 || std::find(pids.begin(), pids.end(), static_cast<int>(pid[0])) == pids.end())
            continue;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = *window;
        event.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user through another program
        event.xclient.data.l[1] = CurrentTime;
        event.xclient.data.l[2] = None;
        const Status sent = XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(d, False);
        return sent != 0;
    }
    return false;
}

} // namespace tanu::platform::desktop
