// Global shortcuts on an X11 display: XGrabKey on the root window over the
// backend's own display connection, with an event thread that reports the
// presses; a grab is answered only after the display has processed it.

#include "platform/hotkey/GlobalHotKeys.h"

#include <X11/Xlib.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tanu::platform {

namespace {

// Xlib reports request errors to one handler per process. While a grab is
// synced, errors for that display are recorded instead; anything else goes
// to the handler that was there before.
struct ErrorTrap {
    std::mutex lock; // held by the trapping thread around the request and its XSync
    Display* display = nullptr;
    int error = Success;
    XErrorHandler previous = nullptr;
};

// Xlib hands its handler nothing of ours, so recordError has to find its state through this one
// process-wide object.
ErrorTrap& errorTrap()
{
    static ErrorTrap trap;
    return trap;
}

// Returning at all matters: Xlib's default handler ends the program on a request error, so a
// refused grab would otherwise be fatal.
int recordError(Display* display, XErrorEvent* event)
{
    auto& trap = errorTrap();
    if (display == trap.display) {
        // One registration sends up to four grabs and each may fail; the first error is enough to
        // refuse it.
        if (trap.error == Success) {
            trap.error = event->error_code;
        }
        return 0;
    }
    return trap.previous ? trap.previous(display, event) : 0;
}

// Callers and the event thread share one connection. While the thread runs, lock_ covers the
// requests, the event reads, keys_ and stopping_; poll and onPress_ run without it, so a press
// handler may itself register or unregister keys.
class X11HotKeys final : public GlobalHotKeys {
  public:
    // Takes over the display, which the destructor closes. The thread starts last because run()
    // uses the members set up before it.
    X11HotKeys(Display* display, PressHandler onPress) : display_(display), onPress_(std::move(onPress))
    {
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, KeyPressMask);
        lockMasks_ = lockModifierMasks();
        XFlush(display_);
        // Non-blocking at both ends: the drain in run() stops at an empty pipe, and wake() cannot
        // hang on a full one while holding lock_.
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
            wake_[0] = wake_[1] = -1;
        }
        thread_ = std::thread([this] { run(); });
    }

    // The thread is joined before the display is closed, since run() still uses it. Must not run
    // inside a press handler: the event thread would be joining itself.
    ~X11HotKeys() override
    {
        {
            std::lock_guard guard(lock_);
            for (const auto& [id, key] : keys_) {
                ungrab(key);
            }
            keys_.clear();
            XSync(display_, False);
            stopping_ = true;
        }
        wake();
        thread_.join();
        XCloseDisplay(display_);
        for (int fd : wake_) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    bool registerKey(std::uint32_t id, std::uint32_t keysym, std::uint32_t modifiers) override
    {
        std::lock_guard guard(lock_);
        // Grabs work on physical keys; zero means no key of the current layout produces this
        // keysym.
        const KeyCode code = XKeysymToKeycode(display_, keysym);
        if (code == 0) {
            return false;
        }
        const Grab grab{code, modifierMask(modifiers)};
        // The server does not refuse a client its own combination, so a clash between two ids has
        // to be found here. The same id may repeat its combination.
        for (const auto& [other, key] : keys_) {
            if (other != id && key.code == grab.code && key.mask == grab.mask) {
                return false; // taken by another registration of this program
            }
        }
        auto& trap = errorTrap();
        // Taken after lock_, in that order; it keeps a second instance from replacing the handler
        // in the middle of a grab.
        std::lock_guard trapped(trap.lock);
        trap.display = display_;
        trap.error = Success;
        trap.previous = XSetErrorHandler(recordError);
        // A grab matches its modifiers exactly, so each lock state needs its own. With Num Lock on
        // Mod2, Control+K is grabbed as Control, Control+Lock, Control+Mod2 and Control+Mod2+Lock.
        for (unsigned lock : lockMasks_) {
            XGrabKey(display_, grab.code, grab.mask | lock, root_, False, GrabModeAsync, GrabModeAsync);
        }
        // The answer waits for the server: a combination held by another client fails with BadAccess.
        XSync(display_, False);
        const int error = trap.error;
        if (error != Success) {
            // Some of the variants may have been granted before one was refused; they are given
            // back so that no half registration stays.
            ungrab(grab);
            XSync(display_, False);
        }
        XSetErrorHandler(trap.previous);
        trap.display = nullptr;
        if (error != Success) {
            return false;
        }
        // The old combination goes only after the new one is granted, so a refused change leaves
        // it working. If both are equal, ungrabbing would remove the grab just made.
        if (auto old = keys_.find(id);
            old != keys_.end() && (old->second.code != code || old->second.mask != grab.mask)) {
            ungrab(old->second);
            XSync(display_, False);
        }
        keys_[id] = grab;
        // Events the syncs read into Xlib's queue are not seen by poll: let the thread look.
        wake();
        return true;
    }

    // Unknown ids are ignored. A press that run() has already collected may still be reported
    // after this returns.
    void unregisterKey(std::uint32_t id) override
    {
        std::lock_guard guard(lock_);
        auto found = keys_.find(id);
        if (found == keys_.end()) {
            return;
        }
        ungrab(found->second);
        keys_.erase(found);
        XSync(display_, False);
        wake();
    }

  private:
    struct Grab {
        KeyCode code = 0;
        unsigned mask = 0;
    };

    static unsigned modifierMask(std::uint32_t modifiers)
    {
        unsigned mask = 0;
        if (modifiers & shift) {
            mask |= ShiftMask;
        }
        if (modifiers & control) {
            mask |= ControlMask;
        }
        if (modifiers & alt) {
            mask |= Mod1Mask;
        }
        if (modifiers & super) {
            mask |= Mod4Mask;
        }
        return mask;
    }

    // Caps Lock and whichever modifier Num Lock is on, in every combination.
    std::vector<unsigned> lockModifierMasks() const
    {
        unsigned numLock = 0;
        if (XModifierKeymap* map = XGetModifierMapping(display_)) {
            const KeyCode numLockCode = XKeysymToKeycode(display_, 0xff7f /* Num_Lock */);
            // The map holds eight rows of max_keypermod keycodes, and row n stands for mask bit n.
            // With four per row, a match at index 17 is in row 4, giving 1 << 4 = 16, which is
            // Mod2Mask. Unused slots are 0, hence the test for a zero code.
            for (int modifier = 0; modifier < 8 && numLockCode != 0; ++modifier) {
                for (int k = 0; k < map->max_keypermod; ++k) {
                    if (map->modifiermap[modifier * map->max_keypermod + k] == numLockCode) {
                        numLock = 1u << modifier;
                    }
                }
            }
            XFreeModifiermap(map);
        }
        std::vector<unsigned> masks{0, LockMask};
        if (numLock != 0 && numLock != LockMask) {
            masks.push_back(numLock);
            masks.push_back(numLock | LockMask);
        }
        return masks;
    }

    void wake()
    {
        if (wake_[1] >= 0) {
            const char byte = 0;
            (void)::write(wake_[1], &byte, 1);
        }
    }

    void ungrab(const Grab& grab)
    {
        for (unsigned lock : lockMasks_) {
            XUngrabKey(display_, grab.code, grab.mask | lock, root_);
        }
    }

    void run()
    {
        const int connection = ConnectionNumber(display_);
        for (;;) {
            std::vector<std::uint32_t> pressed;
            {
                std::lock_guard guard(lock_);
                if (stopping_) {
                    return;
                }
                // Emptied completely before poll: events already in Xlib's queue no longer make
                // the socket readable.
                while (XPending(display_) > 0) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    if (event.type != KeyPress) {
                        continue;
                    }
                    // Drops Caps Lock, Num Lock and the mouse button bits, so the state compares
                    // equal to the mask stored without lock variants.
                    unsigned state = event.xkey.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
                    for (const auto& [id, key] : keys_) {
                        if (key.code == event.xkey.keycode && key.mask == state) {
                            pressed.push_back(id);
                            break;
                        }
                    }
                }
            }
            // Called after lock_ is released, because the handler may call back into registerKey,
            // which takes it.
            for (std::uint32_t id : pressed) {
                onPress_(id);
            }
            std::array<pollfd, 2> fds{pollfd{connection, POLLIN, 0}, pollfd{wake_[0], POLLIN, 0}};
            // The one-second limit bounds the wait when there is no pipe: stopping_ is then
            // noticed at the next round.
            const int ready = ::poll(fds.data(), wake_[0] >= 0 ? 2 : 1, 1000);
            if (ready < 0 && errno != EINTR) {
                return;
            }
            if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
                return; // the display went away
            }
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                char drained[64];
                while (::read(wake_[0], drained, sizeof drained) > 0) {
                }
            }
        }
    }

    Display* display_;
    PressHandler onPress_;
    Window root_ = 0;
    std::vector<unsigned> lockMasks_;
    std::mutex lock_; // every Xlib call on display_
    std::map<std::uint32_t, Grab> keys_;
    bool stopping_ = false;
    int wake_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace

std::unique_ptr<GlobalHotKeys> GlobalHotKeys::x11(PressHandler onPress)
{
    // A null name means the display from the DISPLAY variable; without one the caller gets a null
    // pointer.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11HotKeys>(display, std::move(onPress));
}

} // namespace tanu::platform
