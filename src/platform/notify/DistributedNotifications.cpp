/*
 * Sends and receives named notifications as D-Bus signals on the session bus. Posting opens a
 * connection for that one message, emits, flushes and closes it again. Each observer instead owns
 * a thread with its own GLib context and loop; the connection is opened, the signal received and
 * the handler called there. The constructor waits until that thread has tried to subscribe, and
 * the destructor stops the loop and joins the thread.
 */
#include "platform/notify/DistributedNotifications.h"

#include <gio/gio.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tanu::platform {

namespace {

constexpr const char* objectPath = "/com/tanuforge/Suite";
constexpr const char* interfaceName = "com.tanuforge.Suite";
constexpr const char* memberName = "Notification";

struct ObjectUnref {
    void operator()(gpointer object) const
    {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;

// A connection of our own, with the bus address read at this call.
Connection connectSessionBus(GMainContext* context)
{
    if (context != nullptr) {
        g_main_context_push_thread_default(context);
    }
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    Connection bus;
    // Without an address the connection step is skipped, so the second call never sees an error
    // already set by the first. The empty pointer is what tells both callers that the bus is
    // unreachable.
    if (address != nullptr) {
        bus.reset(g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error));
        g_free(address);
    }
    if (error != nullptr) {
        g_error_free(error);
    }
    if (context != nullptr) {
        g_main_context_pop_thread_default(context);
    }
    return bus;
}

class Observer final : public DistributedNotificationObserver {
  public:
    Observer(std::string name, std::function<void(std::optional<std::string>)> handler)
        : name_(std::move(name)), handler_(std::move(handler))
    {
        context_ = g_main_context_new();
        loop_ = g_main_loop_new(context_, FALSE);
        // The thread starts only after the context and the loop exist, because run() uses both.
        // The predicate on started_ keeps the wait correct even if the notification comes before
        // the wait begins.
        thread_ = std::thread([this] { run(); });
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return started_; });
    }

    ~Observer() override
    {
        // The quit runs as a callback of the context instead of being called directly: the
        // constructor can return before run() has entered g_main_loop_run, which would override an
        // earlier quit and leave join() waiting forever. An observer must not be destroyed from
        // its own handler, since a thread cannot join itself.
        g_main_context_invoke(
            context_,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_);
        thread_.join();
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }

    bool isListening() const override { return listening_; }

  private:
    void run()
    {
        g_main_context_push_thread_default(context_);
        Connection bus = connectSessionBus(context_);
        guint subscription = 0;
        if (bus) {
            // Passing name_ as the first-argument match lets the bus filter by name, so other
            // notifications of the suite are not delivered here.
            subscription = g_dbus_connection_signal_subscribe(bus.get(), nullptr, interfaceName, memberName, objectPath,
                                                              name_.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &Observer::onSignal, this, nullptr);
            // Written once, before started_ is set under the mutex, so isListening() can read it
            // without a lock after construction.
            listening_ = subscription != 0;
            // The match rule goes to the bus asynchronously; one round trip
            // makes sure it is in place before the constructor returns.
            GVariant* reply = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetId", nullptr, nullptr,
                                                          G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
            if (reply != nullptr) {
                g_variant_unref(reply);
            }
        }
        {
            std::lock_guard lock(mutex_);
            started_ = true;
        }
        ready_.notify_all();
        g_main_loop_run(loop_);
        if (bus && subscription != 0) {
            g_dbus_connection_signal_unsubscribe(bus.get(), subscription);
        }
        bus.reset();
        // Runs what unsubscribing and releasing the connection left queued, without blocking,
        // while the context is still this thread's default.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    }

    static void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                         gpointer self)
    {
        // g_variant_get requires a format that fits the value, so a signal of another shape has to
        // be dropped before unpacking.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sbs)"))) {
            return;
        }
        const gchar* name = nullptr;
        gboolean hasObject = FALSE;
        const gchar* object = nullptr;
        g_variant_get(parameters, "(&sb&s)", &name, &hasObject, &object);
        auto* observer = static_cast<Observer*>(self);
        if (observer->name_ != name) {
            return;
        }
        // The signal carries a text in either case, so the flag decides: when it is false, the
        // handler gets none whatever the text is.
        observer->handler_(hasObject ? std::optional<std::string>(object) : std::nullopt);
    }

    std::string name_;
    std::function<void(std::optional<std::string>)> handler_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool listening_ = false;
};

} // namespace

bool DistributedNotifications::post(const std::string& name, const std::optional<std::string>& object)
{
    Connection bus = connectSessionBus(nullptr);
    if (!bus) {
        return false;
    }
    GError* error = nullptr;
    const gboolean sent = g_dbus_connection_emit_signal(
        bus.get(), nullptr, objectPath, interfaceName, memberName,
        g_variant_new("(sbs)", name.c_str(), object.has_value(), object.value_or("").c_str()), &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    // Emitting only queues the message. The flush writes it out before the connection is released
    // on return.
    g_dbus_connection_flush_sync(bus.get(), nullptr, nullptr);
    return sent != FALSE;
}

std::unique_ptr<DistributedNotificationObserver>
DistributedNotifications::observe(const std::string& name, std::function<void(std::optional<std::string>)> handler)
{
    return std::make_unique<Observer>(name, std::move(handler));
}

} // namespace tanu::platform
