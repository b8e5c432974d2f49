#include "kit/System/Hotkeys/TanuGlobalHotkeyManager.h"
#include "kit/System/SuiteTestSupport.h"
#include "kit/Utilities/TanuMainExecutor.h"
#include "platform/hotkey/GlobalHotKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tanu::kit;
using tanu::platform::Json;

namespace {

// A helper program that announces it is ready with one line on a pipe; it
// is ended with SIGTERM when the object goes. `argv` gets the pipe's writing
// descriptor (a program that writes to its standard output gets it there too).
class ReadyProgram {
  public:
    explicit ReadyProgram(const std::function<std::vector<std::string>(int fd)>& argv)
    {
        // When the pipe cannot be made, pid_ stays -1 and line_ empty, which owners read as a
        // program that never became ready.
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        // The writing descriptor keeps its number across fork and exec, because pipe() sets no
        // close-on-exec flag. That is why its number can be put into the program's arguments as
        // text.
        const auto args = argv(fds[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            // execvp wants an array of mutable pointers ending in null. The pointers refer to the
            // child's copy of args, which lives until exec replaces the process. If exec fails,
            // the child leaves with _exit, so it runs none of the test program's exit handlers.
            std::vector<char*> raw;
            for (const auto& arg : args) {
                raw.push_back(const_cast<char*>(arg.c_str()));
            }
            raw.push_back(nullptr);
            ::execvp(raw[0], raw.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has closed its writing end, so a child that dies early gives end of file:
        // read returns 0 and the loop stops. The 20 seconds apply to each wait for a byte, not to
        // the whole line.
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (::poll(&wait, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            line_ += c;
        }
        ::close(fds[0]);
    }
    ~ReadyProgram()
    {
        // The guard matters because kill with -1 would signal every process this user may signal.
        // Waiting afterwards reaps the child, so it has really ended when the destructor returns.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& line() const { return line_; }

  private:
    pid_t pid_ = -1;
    std::string line_;
};

// A private X server on a display number it picks itself (-displayfd), for
// the test's lifetime; $DISPLAY points at it meanwhile.
class PrivateXServer {
  public:
    PrivateXServer()
        : server_([](int fd) {
              return std::vector<std::string>{"Xvfb",    "-displayfd", std::to_string(fd), "-nolisten", "tcp",
                                              "-screen", "0",          "320x240x24"};
          })
    {
        // The server writes its number once it accepts connections.
        if (!server_.line().empty()) {
            // A line of "99" becomes the display ":99". Without Xvfb the line is empty, display_
            // stays empty and running() is false.
            display_ = ":" + server_.line();
            // The old value is copied into a string because setenv may invalidate the pointer
            // getenv returned.
            if (const char* old = std::getenv("DISPLAY")) {
                oldDisplay_ = old;
            }
            ::setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~PrivateXServer() { oldDisplay_ ? ::setenv("DISPLAY", oldDisplay_->c_str(), 1) : ::unsetenv("DISPLAY"); }
    bool running() const { return !display_.empty(); }

    // xdotool's key press (XTEST), as a user pressing it.
    bool press(const std::string& keys) const
    {
        // Several combinations separated by spaces are pressed in that order, which the tests use
        // to make a later key prove that an earlier one had its chance. A missing xdotool gives a
        // nonzero status and so false.
        const std::string command = "DISPLAY=" + display_ + " xdotool key " + keys;
        return std::system(command.c_str()) == 0;
    }

  private:
    ReadyProgram server_;
    std::string display_;
    std::optional<std::string> oldDisplay_;
};

// The stand-in desktop portal of tests/fixtures/portal, on the test's session bus.
class FakePortal {
  public:
    FakePortal()
        : portal_([](int) {
              // The descriptor is ignored: the script prints to its standard output, which the
              // child has already pointed at the pipe.
              return std::vector<std::string>{"/usr/bin/python3",
                                              tanu::test::fixturePath("portal/global-shortcuts-portal.py").string()};
          })
    {
    }
    bool ready() const { return portal_.line() == "ready"; }
    // The portal's own test methods, through the bus's command-line client.
    std::string call(const std::string& method, const std::string& argument = "") const
    {
        // Returns the reply as the text the client prints, so callers search it for a fragment.
        // Only standard output is captured, and the string is empty if the client cannot be
        // started.
        std::string command = "gdbus call --session --dest org.freedesktop.portal.Desktop --object-path "
                              "/org/freedesktop/portal/desktop --method com.tanuforge.test." +
                              method + (argument.empty() ? "" : " '" + argument + "'");
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) {
                output += buffer;
            }
            ::pclose(pipe);
        }
        return output;
    }

  private:
    ReadyProgram portal_;
};

// The main thread's queue: tasks the manager posts wait here until the test runs them.
struct MainQueue {
    std::mutex lock;
    std::deque<TanuMainExecutor::Task> tasks;
    MainQueue()
    {
        // The installed function holds this object's address, so the destructor has to uninstall
        // it before the lock and the queue go away.
        TanuMainExecutor::install([this](TanuMainExecutor::Task task) {
            std::lock_guard guard(lock);
            tasks.push_back(std::move(task));
        });
    }
    ~MainQueue() { TanuMainExecutor::install(nullptr); }
    // Runs queued tasks on this thread until `done` holds (or the time is up).
    bool runUntil(const std::function<bool()>& done)
    {
        return tanu::test::eventually(
            [&] {
                // Tasks are swapped out under the lock but run without it, so a task may post
                // another one without deadlocking on the mutex. Such a task waits for the next
                // round.
                std::deque<TanuMainExecutor::Task> ready;
                {
                    std::lock_guard guard(lock);
                    ready.swap(tasks);
                }
                for (auto& task : ready) {
                    task();
                }
                return done();
            },
            std::chrono::seconds(10));
    }
};

// The tests below press these as super+shift+k, super+alt+space and ctrl+F5: Command corresponds
// to super and Option to alt.
constexpr TanuHotkeyDescriptor cmdShiftK{0x28, TanuHotkeyDescriptor::cmdShiftFlag};
constexpr TanuHotkeyDescriptor cmdOptionSpace{0x31, TanuHotkeyDescriptor::cmdOptionFlag};
constexpr TanuHotkeyDescriptor controlF5{0x60, TanuHotkeyDescriptor::controlFlag};

} // namespace

TEST(TanuGlobalHotkeyManagerTest, DescriptorsKeepTheStoredForm)
{
    // 0x28 is 40, and 768 is 256 for Command plus 512 for Shift. The other stored value, 2304, is
    // 256 plus 2048 for Option.
    EXPECT_EQ(cmdShiftK.toJson(), Json::parse(R"({"keyCode":40,"carbonModifiers":768})"));
    EXPECT_EQ(TanuHotkeyDescriptor::fromJson(Json::parse(R"({"carbonModifiers":2304,"keyCode":49,"x":1})")),
              cmdOptionSpace);
    // In turn: a missing member, a negative number, 2^32 (one past the largest 32-bit value), a
    // string, a fraction, and an array in place of the object.
    for (const char* bad :
         {R"({"keyCode":40})", R"({"keyCode":-1,"carbonModifiers":0})", R"({"keyCode":4294967296,"carbonModifiers":0})",
          R"({"keyCode":"40","carbonModifiers":0})", R"({"keyCode":1.5,"carbonModifiers":0})", "[]"}) {
        EXPECT_THROW(TanuHotkeyDescriptor::fromJson(Json::parse(bad)), tanu::platform::JsonError) << bad;
    }
    EXPECT_NE(std::hash<TanuHotkeyDescriptor>()(cmdShiftK), std::hash<TanuHotkeyDescriptor>()(cmdOptionSpace));

    EXPECT_EQ(TanuGlobalHotkeyManager::keysym(0x00), 'a');
    EXPECT_EQ(TanuGlobalHotkeyManager::keysym(0x7A), 0xffbeu) << "F1";
    EXPECT_EQ(TanuGlobalHotkeyManager::keysym(0x7E), 0xff52u) << "up";
    EXPECT_FALSE(TanuGlobalHotkeyManager::keysym(0x34));
    using M = tanu::platform::GlobalHotKeys;
    // 0x1B00 is 0x1000 + 0x800 + 0x200 + 0x100: control, option, shift and command, each carried
    // over to its desktop counterpart.
    EXPECT_EQ(TanuGlobalHotkeyManager::desktopModifiers(0x1B00), M::super | M::shift | M::alt | M::control);
}

TEST(TanuGlobalHotkeyManagerTest, OnlyItsOwnSignatureIsHandled)
{
    TanuGlobalHotkeyManager manager([](auto) { return nullptr; }); // no display: every key is refused
    EXPECT_FALSE(manager.registerHotkey(cmdShiftK, [] {}));
    EXPECT_FALSE(manager.registerHotkey(cmdShiftK, [] {}));
    const TanuGlobalHotkeyManager::HotKeyID other{0x4F544852, 1};
    EXPECT_EQ(TanuGlobalHotkeyManager::hotKeyEventCallback(&other, &manager),
              TanuGlobalHotkeyManager::eventNotHandledErr);
    EXPECT_EQ(TanuGlobalHotkeyManager::hotKeyEventCallback(nullptr, &manager),
              TanuGlobalHotkeyManager::eventNotHandledErr);
    const TanuGlobalHotkeyManager::HotKeyID ours{TanuGlobalHotkeyManager::signature, 7};
    EXPECT_EQ(TanuGlobalHotkeyManager::hotKeyEventCallback(&ours, nullptr),
              TanuGlobalHotkeyManager::eventNotHandledErr);
    // Identifier 7 was never registered, yet the event counts as handled: the signature decides,
    // not whether an action exists.
    EXPECT_EQ(TanuGlobalHotkeyManager::hotKeyEventCallback(&ours, &manager), TanuGlobalHotkeyManager::noErr);
    // The four letters are packed with the first in the highest byte, giving 0x54414E55.
    EXPECT_EQ(TanuGlobalHotkeyManager::signature, std::uint32_t('T') << 24 | 'A' << 16 | 'N' << 8 | 'U');
}

TEST(TanuGlobalHotkeyManagerTest, KeysPressedOnTheDisplayRunTheirActionsOnTheMainThread)
{
    PrivateXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    MainQueue main;
    std::map<std::string, int> ran;
    const auto mainThread = std::this_thread::get_id();
    auto action = [&](const std::string& name) {
        // The name is captured by value because the returned action outlives this call; the
        // counters and the thread id are taken by reference and outlive the manager.
        return [&, name] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            ++ran[name];
        };
    };

    TanuGlobalHotkeyManager manager;
    EXPECT_EQ(manager.registerHotkey(cmdShiftK, action("k")), 1u);
    EXPECT_EQ(manager.registerHotkey(cmdOptionSpace, action("space")), 2u);
    EXPECT_FALSE(manager.registerHotkey(cmdShiftK, action("again"))) << "taken by this program's id 1";
    EXPECT_FALSE(manager.registerHotkey({0x34, 0}, action("none"))) << "a code without a key";
    // The two refusals above used up 3 and 4.
    EXPECT_EQ(manager.registerHotkey(controlF5, action("f5")), 5u) << "refused identifiers are used up";

    // Another program cannot take a combination this one holds.
    {
        TanuGlobalHotkeyManager other;
        EXPECT_FALSE(other.registerHotkey(cmdShiftK, [] {}));
        // Each manager counts for itself: the refused attempt took 1 here, so the free combination
        // gets 2.
        EXPECT_EQ(other.registerHotkey({0x28, TanuHotkeyDescriptor::optionFlag}, [] {}), 2u);
    }

    ASSERT_TRUE(server.press("super+shift+k"));
    ASSERT_TRUE(main.runUntil([&] { return ran["k"] == 1; }));
    ASSERT_TRUE(server.press("super+alt+space ctrl+F5"));
    ASSERT_TRUE(main.runUntil([&] { return ran["space"] == 1 && ran["f5"] == 1; }));

    // An unregistered key does nothing: the press after it arrives, it did not.
    manager.unregister(1);
    ASSERT_TRUE(server.press("super+shift+k ctrl+F5"));
    ASSERT_TRUE(main.runUntil([&] { return ran["f5"] == 2; }));
    EXPECT_EQ(ran["k"], 1);

    manager.unregisterAll();
    const auto next = manager.registerHotkey(cmdShiftK, action("k"));
    EXPECT_EQ(next, 6u) << "identifiers are never reset";
    // The removed combination is pressed first, so once the k action has run, an unchanged space
    // count shows that its press was ignored.
    ASSERT_TRUE(server.press("super+alt+space super+shift+k"));
    ASSERT_TRUE(main.runUntil([&] { return ran["k"] == 2; }));
    EXPECT_EQ(ran["space"], 1);

    // The display's service itself: the same id registered again keeps its key.
    using tanu::platform::GlobalHotKeys;
    // The service is used here without the manager or its queue, so the count is atomic in case
    // the callback runs on another thread.
    std::atomic<int> direct{0};
    // A press delivered under a wrong identifier adds 100, so the sum could no longer be 1.
    auto keys = GlobalHotKeys::x11([&](std::uint32_t id) { direct += id == 9 ? 1 : 100; });
    ASSERT_TRUE(keys);
    ASSERT_TRUE(keys->registerKey(9, 'j', GlobalHotKeys::super));
    ASSERT_TRUE(keys->registerKey(9, 'j', GlobalHotKeys::super));
    ASSERT_TRUE(server.press("super+j"));
    EXPECT_TRUE(tanu::test::eventually([&] { return direct == 1; }));
}

TEST(TanuGlobalHotkeyManagerTest, ThePortalBindsEachKeyInASessionOfItsOwn)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus";
    }
    using tanu::platform::GlobalHotKeys;
    EXPECT_FALSE(GlobalHotKeys::portalOffersGlobalShortcuts()) << "no portal runs on the test's bus yet";
    const FakePortal portal;
    ASSERT_TRUE(portal.ready());
    ASSERT_TRUE(GlobalHotKeys::portalOffersGlobalShortcuts());

    MainQueue main;
    int pressed = 0;
    auto viaPortal = [](std::function<void(std::uint32_t)> onPress) {
        return GlobalHotKeys::portal(std::move(onPress));
    };
    TanuGlobalHotkeyManager manager(viaPortal);
    EXPECT_EQ(manager.registerHotkey(cmdShiftK, [&] { ++pressed; }), 1u);
    EXPECT_EQ(manager.registerHotkey(controlF5, [] {}), 2u);
    // The reply lists CTRL+F5 first although it was registered second, so the expected text
    // follows the portal's order, not the order of registration.
    EXPECT_NE(portal.call("Bound").find("['CTRL+F5', 'SHIFT+LOGO+k']"), std::string::npos) << portal.call("Bound");
    {
        TanuGlobalHotkeyManager other(viaPortal);
        EXPECT_FALSE(other.registerHotkey(cmdShiftK, [] {})) << "the desktop binds a trigger once";
    }

    EXPECT_NE(portal.call("Press", "SHIFT+LOGO+k").find("true"), std::string::npos);
    // The action runs inside runUntil on this thread, which is why a plain int is enough for the
    // count.
    ASSERT_TRUE(main.runUntil([&] { return pressed == 1; }));

    manager.unregister(1);
    // Only the first key's trigger contains LOGO; CTRL+F5 stays bound until unregisterAll.
    EXPECT_EQ(portal.call("Bound").find("LOGO"), std::string::npos) << "the key's session was closed";
    manager.unregisterAll();
    // An empty string array is printed with its type, since it has no element to infer it from.
    EXPECT_NE(portal.call("Bound").find("@as []"), std::string::npos) << portal.call("Bound");
}
