#pragma once

// Private to the platform layer: the session bus connection shared by the
// platform's bus clients, with the thread that dispatches its signals.
#ifndef TANU_PLATFORM_INTERNAL
#error "SessionBusConnection.h is private to the platform layer"
#endif

#include <gio/gio.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tanu::platform::sessionbus {

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// The process's connection and the thread that dispatches its signals.
class Connection {
  public:
    Connection(GDBusConnection* connection, GMainContext* context)
        : connection_(connection), context_(context), loop_(g_main_loop_new(context, FALSE))
    {
        thread_ = std::thread([this] {
            g_main_context_push_thread_default(context_);
            g_main_loop_run(loop_);
            g_main_context_pop_thread_default(context_);
        });
    }
    ~Connection()
    {
        // Quit from inside the loop: a quit called before the thread has
        // entered g_main_loop_run would be lost and the join would never end.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            loop_, nullptr);
        g_source_attach(quit, context_);
        g_source_unref(quit);
        thread_.join();
        g_object_unref(connection_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    GDBusConnection* get() const { return connection_; }

    // Runs `work` on the bus thread and waits for it, so callbacks it
    // registers are dispatched there (directly when already on that thread).
    void runOnBusThread(const std::function<void()>& work)
    {
        struct Call {
            const std::function<void()>* work;
            std::promise<void> done;
        } call{&work, {}};
        auto finished = call.done.get_future();
        g_main_context_invoke(
            context_,
            [](gpointer data) -> gboolean {
                auto* call = static_cast<Call*>(data);
                (*call->work)();
                call->done.set_value();
                return G_SOURCE_REMOVE;
            },
            &call);
        finished.wait();
    }

  private:
    GDBusConnection* connection_;
    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;
};

// The shared connection, opened on first use; null when the bus cannot be reached
// (tried again on the next call).
std::shared_ptr<Connection> connection();

} // namespace tanu::platform::sessionbus
