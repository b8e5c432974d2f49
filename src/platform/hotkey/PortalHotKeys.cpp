// Global shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts),
// for sessions where no program may grab keys itself (Wayland). Each key is
// one portal session holding one shortcut: binding it asks the desktop (which
// may show its own dialog), closing the session releases it, and the portal
// reports a press as the session's Activated signal.

#include "platform/hotkey/GlobalHotKeys.h"

#include "SessionBusConnection.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <optional>

namespace tanu::platform {

namespace {

using namespace sessionbus;

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Binding may wait for the user to confirm in the desktop's dialog.
constexpr auto kBindTimeout = std::chrono::seconds(60);
constexpr auto kSessionTimeout = std::chrono::seconds(10);

// "SHIFT+CTRL+ALT+LOGO+k": the portal's trigger form, the key by its keysym name.
std::string trigger(std::uint32_t keysym, std::uint32_t modifiers)
{
    std::string text;
    // The names are added in this fixed order, whatever the caller's bits: control | shift with k
    // gives "SHIFT+CTRL+k".
    for (const auto& [bit, name] : {std::pair{GlobalHotKeys::shift, "SHIFT"}, std::pair{GlobalHotKeys::control, "CTRL"},
                                    std::pair{GlobalHotKeys::alt, "ALT"}, std::pair{GlobalHotKeys::super, "LOGO"}}) {
        if (modifiers & bit) {
            text += std::string(name) + "+";
        }
    }
    const char* key = XKeysymToString(keysym);
    // An unknown keysym gives an empty string even when modifiers are set, which registerKey takes
    // as a refusal.
    return key ? text + key : std::string();
}

// The request object a call with this token answers on.
std::string requestPath(GDBusConnection* bus, const std::string& token)
{
    // The unique name ":1.42" loses its colon and has its dots replaced, so token "t" gives
    // "/org/freedesktop/portal/desktop/request/1_42/t".
    std::string sender = g_dbus_connection_get_unique_name(bus);
    std::string path = std::string(kPortalPath) + "/request/";
    for (char c : sender.substr(1)) {
        path += c == '.' ? '_' : c;
    }
    return path + "/" + token;
}

// Keeps one portal session per id in sessions_. Callers' threads register and unregister keys with
// blocking bus calls, while the bus thread delivers the signals; lock_ guards the map between them
// and is not held during a bus call or the press handler.
class PortalHotKeys final : public GlobalHotKeys {
  public:
    PortalHotKeys(std::shared_ptr<Connection> bus, PressHandler onPress)
        : bus_(std::move(bus)), onPress_(std::move(onPress))
    {
        bus_->runOnBusThread([this] {
            // One subscription serves every session, so onActivated has to find out which key a
            // signal belongs to. It holds a raw this, which is why the destructor must
            // unsubscribe.
            activated_ = g_dbus_connection_signal_subscribe(
                bus_->get(), kPortal, kShortcuts, "Activated", kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   gpointer self) { static_cast<PortalHotKeys*>(self)->onActivated(parameters); },
                this, nullptr);
        });
    }

    ~PortalHotKeys() override
    {
        std::map<std::uint32_t, std::string> sessions;
        {
            std::lock_guard guard(lock_);
            // Emptied first, so a press that arrives while the sessions are being closed matches
            // no id and is not reported.
            sessions.swap(sessions_);
        }
        for (const auto& [id, session] : sessions) {
            closeSession(session);
        }
        // Unsubscribed on the bus thread: no Activated call is running once this returns.
        bus_->runOnBusThread([this] { g_dbus_connection_signal_unsubscribe(bus_->get(), activated_); });
    }

    // Creates a session, binds the shortcut in it and only then records it, so a failed attempt
    // leaves the id's earlier combination working. The waits add up: 5 s for each method reply,
    // plus 10 s for the session and 60 s for the binding, about 80 s at worst before any closing.
    // It must not be called from the press handler, which runs on the bus thread that has to
    // deliver the answers.
    bool registerKey(std::uint32_t id, std::uint32_t keysym, std::uint32_t modifiers) override
    {
        const std::string wanted = trigger(keysym, modifiers);
        if (wanted.empty()) {
            return false;
        }
        // Tokens name request and session objects of this connection: unique in the process.
        static std::atomic<unsigned> serial{0};
        // The first call in the process with id 7 gives "tanu7_1". The serial keeps a repeated
        // registration of the same id from reusing an object path.
        const std::string token = fmt::format("tanu{}_{}", id, ++serial);
        // The trailing comma in the format makes a one-element tuple around the options
        // dictionary.
        auto created = request(token, "CreateSession",
                               g_variant_new_parsed("({'handle_token': <%s>, 'session_handle_token': <%s>},)",
                                                    token.c_str(), token.c_str()),
                               kSessionTimeout);
        const char* handle = nullptr;
        if (!created || !g_variant_lookup(created.get(), "session_handle", "&s", &handle)) {
            return false;
        }
        // Copied, because handle points into the memory of created.
        const std::string session = handle;
        const std::string shortcut = fmt::format("tanu-{}", id);
        // Each request answers on its own object path, so the binding needs a token different from
        // the one that created the session.
        const std::string bindToken = token + "_bind";
        GVariantBuilder shortcuts;
        g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
        g_variant_builder_add_parsed(&shortcuts, "(%s, {'description': <%s>, 'preferred_trigger': <%s>})",
                                     shortcut.c_str(), wanted.c_str(), wanted.c_str());
        auto bound =
            request(bindToken, "BindShortcuts",
                    g_variant_new("(oa(sa{sv})s@a{sv})", session.c_str(), &shortcuts, "", optionsWithToken(bindToken)),
                    kBindTimeout);
        // Success alone is not enough: the shortcut must also be in the returned list. Otherwise
        // the new session is closed, as nothing else would remember it.
        if (!bound || !holdsShortcut(bound.get(), shortcut)) {
            closeSession(session);
            return false;
        }
        std::string previous;
        {
            std::lock_guard guard(lock_);
            if (auto old = sessions_.find(id); old != sessions_.end()) {
                previous = old->second;
            }
            sessions_[id] = session;
        }
        // The old session is closed after the new one is recorded, and outside the lock, since the
        // call can block for seconds and would hold up onActivated.
        if (!previous.empty()) {
            closeSession(previous);
        }
        return true;
    }

    void unregisterKey(std::uint32_t id) override
    {
        std::string session;
        {
            std::lock_guard guard(lock_);
            auto found = sessions_.find(id);
            if (found == sessions_.end()) {
                // An id that is not registered is ignored.
                return;
            }
            session = found->second;
            sessions_.erase(found);
        }
        closeSession(session);
    }

  private:
    static GVariant* optionsWithToken(const std::string& token)
    {
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
        // The result is a floating reference, which the "@a{sv}" in the caller's g_variant_new
        // takes over.
        return g_variant_builder_end(&options);
    }

    static bool holdsShortcut(GVariant* results, const std::string& shortcut)
    {
        GVariant* list = g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})"));
        if (list == nullptr) {
            return false;
        }
        VariantPtr owned(list);
        GVariantIter iter;
        g_variant_iter_init(&iter, list);
        const char* name = nullptr;
        GVariant* properties = nullptr;
        bool found = false;
        while (g_variant_iter_next(&iter, "(&s@a{sv})", &name, &properties)) {
            // The name is borrowed from the list, but the properties come with a reference of
            // their own that has to be released on each turn.
            found = found || shortcut == name;
            g_variant_unref(properties);
        }
        return found;
    }

    // Calls a portal method and waits for its Response: the results when the
    // response is 0 (success), none when refused, cancelled or not answered in time.
    VariantPtr request(const std::string& token, const char* method, GVariant* parameters, std::chrono::seconds timeout)
    {
        // Shared by the waiting caller and the signal callback, with lock guarding the fields
        // below it.
        struct Answer {
            std::mutex lock;
            std::condition_variable arrived;
            bool done = false;
            // Starts as non-zero, so that it does not read as success before a Response has
            // arrived.
            guint32 response = 2;
            VariantPtr results;
        };
        auto answer = std::make_shared<Answer>();
        // The subscription owns this second reference and its destroy callback deletes it, so a
        // Response that comes after the caller gave up still finds a live Answer.
        auto* held = new std::shared_ptr<Answer>(answer);
        const std::string path = requestPath(bus_->get(), token);
        guint subscription = 0;
        // Subscribed before the call, so a quick answer is not missed.
        bus_->runOnBusThread([&] {
            subscription = g_dbus_connection_signal_subscribe(
                bus_->get(), kPortal, kRequest, "Response", path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   gpointer data) {
                    auto& answer = **static_cast<std::shared_ptr<Answer>*>(data);
                    guint32 response = 2;
                    GVariant* results = nullptr;
                    g_variant_get(parameters, "(u@a{sv})", &response, &results);
                    std::lock_guard guard(answer.lock);
                    answer.response = response;
                    answer.results.reset(results);
                    answer.done = true;
                    answer.arrived.notify_all();
                },
                held, [](gpointer data) { delete static_cast<std::shared_ptr<Answer>*>(data); });
        });
        GError* raw = nullptr;
        VariantPtr reply(g_dbus_connection_call_sync(bus_->get(), kPortal, kPortalPath, kShortcuts, method, parameters,
                                                     G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                     &raw));
        ErrorPtr error(raw);
        bool answered = false;
        if (reply) {
            std::unique_lock guard(answer->lock);
            // The predicate is checked before sleeping, so a Response that came before the method
            // reply ends the wait at once. The timeout starts only after that reply.
            answered = answer->arrived.wait_for(guard, timeout, [&] { return answer->done; });
        }
        // Done on every path, including a failed call, so that the subscription and its reference
        // do not pile up.
        bus_->runOnBusThread([&] { g_dbus_connection_signal_unsubscribe(bus_->get(), subscription); });
        std::lock_guard guard(answer->lock);
        // After a timeout the results are dropped even if a Response slipped in before the
        // unsubscribing.
        if (!answered || answer->response != 0) {
            return nullptr;
        }
        return std::move(answer->results);
    }

    void closeSession(const std::string& session)
    {
        GError* raw = nullptr;
        VariantPtr reply(g_dbus_connection_call_sync(bus_->get(), kPortal, session.c_str(),
                                                     "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                                                     G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw));
        // Takes ownership of the error only to free it: closing is best effort, and a session that
        // is already gone needs no handling.
        ErrorPtr error(raw);
    }

    void onActivated(GVariant* parameters)
    {
        const char* session = nullptr;
        const char* shortcut = nullptr;
        guint64 timestamp = 0;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&o&st@a{sv})", &session, &shortcut, &timestamp, &options);
        // The options are not used, but they arrive as a reference that must be released. The two
        // strings are borrowed from parameters.
        VariantPtr owned(options);
        std::optional<std::uint32_t> pressed;
        {
            std::lock_guard guard(lock_);
            for (const auto& [id, held] : sessions_) {
                // Both the session path and the shortcut name must match, so signals for a
                // replaced or released session are dropped.
                if (held == session && fmt::format("tanu-{}", id) == shortcut) {
                    pressed = id;
                }
            }
        }
        if (pressed) {
            // Called after the lock is released, because a handler that calls unregisterKey would
            // otherwise lock the same mutex twice.
            onPress_(*pressed);
        }
    }

    std::shared_ptr<Connection> bus_;
    PressHandler onPress_;
    guint activated_ = 0;
    std::mutex lock_;
    // Session object path by key id. An entry exists only for a shortcut the portal has confirmed.
    std::map<std::uint32_t, std::string> sessions_;
};

} // namespace

std::unique_ptr<GlobalHotKeys> GlobalHotKeys::portal(PressHandler onPress)
{
    auto bus = connection();
    if (!bus || !portalOffersGlobalShortcuts()) {
        return nullptr;
    }
    return std::make_unique<PortalHotKeys>(std::move(bus), std::move(onPress));
}

bool GlobalHotKeys::portalOffersGlobalShortcuts()
{
    auto bus = sessionbus::connection();
    if (!bus) {
        return false;
    }
    GError* raw = nullptr;
    sessionbus::VariantPtr reply(
        g_dbus_connection_call_sync(bus->get(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                    "org.freedesktop.DBus.Properties", "Get",
                                    g_variant_new("(ss)", "org.freedesktop.portal.GlobalShortcuts", "version"),
                                    G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &raw));
    sessionbus::ErrorPtr error(raw);
    // The version itself is not read: any reply within 2 seconds shows that the interface exists,
    // while an error or timeout leaves reply null.
    return reply != nullptr;
}

} // namespace tanu::platform
