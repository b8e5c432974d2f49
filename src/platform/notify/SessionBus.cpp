/*
 * Posts and observes notifications, claims bus names and calls other applications over one shared
 * D-Bus session connection. Each public function gets it from connection() and reports failure
 * when there is none. Method calls block the calling thread, whereas signals and incoming calls
 * are handled on the bus thread, which is why subscribing and registering objects go through
 * runOnBusThread. Observers and name ownerships hold a share of the connection, so it is still
 * there when their destructors undo the registration.
 */
#include "platform/notify/SessionBus.h"

#include "SessionBusConnection.h"

#include <gio/gio.h>

#include <future>
#include <mutex>
#include <thread>

namespace tanu::platform {

namespace sessionbus {

namespace {
std::mutex connectionMutex;
}

std::shared_ptr<Connection> connection()
{
    static std::shared_ptr<Connection> shared;
    // The lock covers the whole opening, so threads that arrive together get the same connection
    // instead of opening one each. A failed attempt leaves the shared pointer empty, and the next
    // call tries again with the address valid at that time.
    std::lock_guard lock(connectionMutex);
    if (shared)
        return shared;
    GError* raw = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    ErrorPtr error(raw);
    if (!address)
        return nullptr;
    GMainContext* context = g_main_context_new();
    // Created with our context as the thread default, so the connection's
    // own callbacks run on our thread.
    g_main_context_push_thread_default(context);
    raw = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw);
    g_main_context_pop_thread_default(context);
    g_free(address);
    error.reset(raw);
    if (!bus) {
        g_main_context_unref(context);
        return nullptr;
    }
    // With exit-on-close set, GDBus would end the whole process when the bus closes the
    // connection.
    g_dbus_connection_set_exit_on_close(bus, FALSE);
    shared = std::make_shared<Connection>(bus, context);
    return shared;
}

} // namespace sessionbus

using namespace sessionbus;

namespace {

constexpr const char* kInterface = "com.tanuforge.Notification";
constexpr const char* kMember = "Posted";
constexpr const char* kPath = "/com/tanuforge/Notification";

// Makes one blocking call, limited to 5000 ms. The result is empty when the call fails, times out
// or, if a reply type is given, is answered with another type; the error itself is discarded. A
// freshly built parameters value is floating and is consumed by the call, so callers do not
// release it.
VariantPtr callBus(GDBusConnection* bus, const char* destination, const char* path, const char* interface,
                   const char* method, GVariant* parameters, const GVariantType* replyType)
{
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, destination, path, interface, method, parameters, replyType,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw);
    ErrorPtr error(raw);
    return VariantPtr(reply);
}

// The object path of a bus name, as desktop applications export it:
// "org.example.App" becomes "/org/example/App".
std::string objectPathOf(const std::string& busName)
{
    std::string path = "/";
    for (char c : busName) {
        // An element of an object path may hold only ASCII letters, digits and underscores, so
        // "org.example.My-App" becomes "/org/example/My_App". Names that differ only in such
        // replaced characters share a path.
        if (c == '.')
            path += '/';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
            path += c;
        else
            path += '_';
    }
    return path;
}

struct Subscription {
    std::function<void(std::optional<std::string>)> handler;
};

// "(s)" is a notification without object, "(ss)" one with; a signal of any
// other shape is not ours and is dropped.
void onSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
              gpointer data)
{
    auto* subscription = static_cast<Subscription*>(data);
    std::optional<std::string> object;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) {
        const gchar* text = nullptr;
        // The text is borrowed from the signal's arguments; assigning it to the optional makes a
        // copy that the handler may keep.
        g_variant_get_child(parameters, 1, "&s", &text);
        object = text;
    } else if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
        return;
    }
    // The handler can be empty, because observe() passes on a missing one; the signal is then
    // ignored.
    if (subscription->handler)
        subscription->handler(std::move(object));
}

// Keeps a subscription alive for as long as the object exists. The Subscription itself belongs to
// GDBus, which frees it through the destroy function given when subscribing, so the destructor
// must not delete it.
class SignalObserver final : public SessionBus::Observer {
  public:
    SignalObserver(std::shared_ptr<Connection> connection, guint id) : connection_(std::move(connection)), id_(id) {}
    ~SignalObserver() override { g_dbus_connection_signal_unsubscribe(connection_->get(), id_); }

  private:
    std::shared_ptr<Connection> connection_;
    guint id_;
};

// GDBus checks the arguments of incoming calls against this description before onMethodCall runs,
// which is why that function unpacks them without testing their type. A change to a signature here
// must be matched there.
constexpr const char* kApplicationInterfaceXml = R"(<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform-data" direction="in"/></method>
    <method name="Open"><arg type="as" name="uris" direction="in"/><arg type="a{sv}" name="platform-data" direction="in"/></method>
    <method name="ActivateAction"><arg type="s" name="action-name" direction="in"/><arg type="av" name="parameter" direction="in"/><arg type="a{sv}" name="platform-data" direction="in"/></method>
  </interface>
</node>)";

struct ActivationHandler {
    std::function<void()> onActivate;
    std::function<void(std::vector<std::string>)> onOpen;
};

void onMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
                  GDBusMethodInvocation* invocation, gpointer data)
{
    auto* handler = static_cast<ActivationHandler*>(data);
    // The caller waits for the answer, not for the work.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    // Open falls through to onActivate when there is no onOpen. ActivateAction has been answered
    // above but runs neither handler.
    if (g_strcmp0(method, "Open") == 0 && handler->onOpen) {
        std::vector<std::string> uris;
        GVariantIter* iter = nullptr;
        // The null skips the platform data. The iterator is allocated by g_variant_get and must be
        // freed, while the strings it yields are borrowed and are therefore copied into the
        // vector.
        g_variant_get(parameters, "(asa{sv})", &iter, nullptr);
        const gchar* uri = nullptr;
        while (g_variant_iter_next(iter, "&s", &uri))
            uris.emplace_back(uri);
        g_variant_iter_free(iter);
        handler->onOpen(std::move(uris));
    } else if ((g_strcmp0(method, "Activate") == 0 || g_strcmp0(method, "Open") == 0) && handler->onActivate) {
        handler->onActivate();
    }
}

// The two null entries after the method handler are the property getter and setter; the interface
// declares no properties.
const GDBusInterfaceVTable applicationVTable = {onMethodCall, nullptr, nullptr, {nullptr}};

class OwnedName final : public SessionBus::NameOwnership {
  public:
    OwnedName(std::shared_ptr<Connection> connection, std::string name, guint objectId)
        : connection_(std::move(connection)), name_(std::move(name)), objectId_(objectId)
    {
    }
    ~OwnedName() override
    {
        // The id is 0 when the object could not be registered, as ownName() still claims the name
        // in that case. The object is removed first, so for a moment the name is owned but its
        // path no longer answers.
        if (objectId_ != 0)
            g_dbus_connection_unregister_object(connection_->get(), objectId_);
        callBus(connection_->get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "ReleaseName", g_variant_new("(s)", name_.c_str()), G_VARIANT_TYPE("(u)"));
    }

  private:
    std::shared_ptr<Connection> connection_;
    std::string name_;
    guint objectId_;
};

} // namespace

bool SessionBus::post(const std::string& name, const std::optional<std::string>& object)
{
    // A D-Bus string is UTF-8 without NUL characters.
    auto isBusString = [](const std::string& text) {
        // With an explicit length, g_utf8_validate also rejects NUL bytes. A three-byte text "a",
        // NUL, "b" is refused here, whereas c_str() would silently shorten it to "a".
        return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
    };
    if (!isBusString(name) || (object && !isBusString(*object)))
        return false;
    auto bus = connection();
    if (!bus)
        return false;
    // The number of arguments tells onSignal() whether there is an object, so an empty object
    // still arrives as an object. The new value is floating and is consumed by the emit call.
    GVariant* arguments =
        object ? g_variant_new("(ss)", name.c_str(), object->c_str()) : g_variant_new("(s)", name.c_str());
    GError* raw = nullptr;
    gboolean sent = g_dbus_connection_emit_signal(bus->get(), nullptr, kPath, kInterface, kMember, arguments, &raw);
    ErrorPtr error(raw);
    if (!sent)
        return false;
    // Hand the message to the bus now rather than at the next idle moment.
    return g_dbus_connection_flush_sync(bus->get(), nullptr, nullptr);
}

std::unique_ptr<SessionBus::Observer> SessionBus::observe(const std::string& name, std::function<void()> handler)
{
    // Wrapping an empty function would make the lambda throw on the bus thread at the first
    // signal, so it is passed on as empty for onSignal() to skip.
    if (!handler)
        return observeWithObject(name, nullptr);
    return observeWithObject(name, [handler = std::move(handler)](std::optional<std::string>) { handler(); });
}

std::unique_ptr<SessionBus::Observer>
SessionBus::observeWithObject(const std::string& name, std::function<void(std::optional<std::string>)> handler)
{
    auto bus = connection();
    if (!bus)
        return nullptr;
    // Ownership passes to GDBus with the subscription; the destroy function below deletes it once
    // the subscription has ended.
    auto* subscription = new Subscription{std::move(handler)};
    // Callbacks run in the thread-default context of the subscribing thread.
    guint id = 0;
    // The lambda captures locals by reference and id is read afterwards, so this relies on
    // runOnBusThread returning only after the lambda has run.
    bus->runOnBusThread([&] {
        id = g_dbus_connection_signal_subscribe(bus->get(), nullptr, kInterface, kMember, kPath, name.c_str(),
                                                G_DBUS_SIGNAL_FLAGS_NONE, onSignal, subscription,
                                                [](gpointer data) { delete static_cast<Subscription*>(data); });
    });
    // The match rule reaches the bus daemon asynchronously; a round trip makes
    // sure it is in place before the caller relies on it.
    callBus(bus->get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId", nullptr,
            G_VARIANT_TYPE("(s)"));
    return std::make_unique<SignalObserver>(std::move(bus), id);
}

std::vector<std::string> SessionBus::ownedNames()
{
    std::vector<std::string> names;
    auto bus = connection();
    if (!bus)
        return names;
    VariantPtr reply = callBus(bus->get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ListNames", nullptr, G_VARIANT_TYPE("(as)"));
    if (!reply)
        return names;
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(as)", &iter);
    const gchar* item = nullptr;
    while (g_variant_iter_next(iter, "&s", &item)) {
        // Unique connection names start with a colon, as in ":1.42"; only well-known names are
        // kept.
        if (item[0] != ':')
            names.emplace_back(item);
    }
    g_variant_iter_free(iter);
    return names;
}

bool SessionBus::activateApplication(const std::string& busName)
{
    auto bus = connection();
    if (!bus || !g_dbus_is_name(busName.c_str()))
        return false;
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE("a{sv}"));
    // g_variant_new finishes the builder and takes its contents, here an empty dictionary, so no
    // clearing is needed. No reply type is given, so any regular answer counts as success and an
    // error reply as failure. The call flags let the bus start an activatable service when the
    // name has no owner.
    VariantPtr reply =
        callBus(bus->get(), busName.c_str(), objectPathOf(busName).c_str(), "org.freedesktop.Application", "Activate",
                g_variant_new("(a{sv})", &platformData), nullptr);
    return reply != nullptr;
}

bool SessionBus::openInApplication(const std::string& busName, const std::vector<std::string>& uris)
{
    auto bus = connection();
    if (!bus || !g_dbus_is_name(busName.c_str()))
        return false;
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("as"));
    // An empty list is still sent, as an Open call without URIs.
    for (const auto& uri : uris)
        g_variant_builder_add(&list, "s", uri.c_str());
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE("a{sv}"));
    VariantPtr reply =
        callBus(bus->get(), busName.c_str(), objectPathOf(busName).c_str(), "org.freedesktop.Application", "Open",
                g_variant_new("(asa{sv})", &list, &platformData), nullptr);
    return reply != nullptr;
}

std::unique_ptr<SessionBus::NameOwnership> SessionBus::ownName(const std::string& busName,
                                                               std::function<void()> onActivate,
                                                               std::function<void(std::vector<std::string>)> onOpen)
{
    auto bus = connection();
    // Unique names such as ":1.42" are assigned by the bus and cannot be requested, so they are
    // refused along with malformed ones.
    if (!bus || !g_dbus_is_name(busName.c_str()) || g_dbus_is_unique_name(busName.c_str()))
        return nullptr;
    GError* raw = nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kApplicationInterfaceXml, &raw);
    ErrorPtr error(raw);
    guint objectId = 0;
    if (node) {
        // The object is registered before the name is requested, so a program that sees the name
        // appear can call it at once. The handlers move into an ActivationHandler that lives as
        // long as the registration.
        bus->runOnBusThread([&] {
            GError* registerError = nullptr;
            objectId = g_dbus_connection_register_object(
                bus->get(), objectPathOf(busName).c_str(), node->interfaces[0], &applicationVTable,
                new ActivationHandler{std::move(onActivate), std::move(onOpen)},
                [](gpointer data) { delete static_cast<ActivationHandler*>(data); }, &registerError);
            if (registerError)
                g_error_free(registerError);
        });
        // The registration holds its own reference to the interface description, so the parsed
        // node can be released here.
        g_dbus_node_info_unref(node);
    }
    constexpr guint32 doNotQueue = 4;
    constexpr guint32 primaryOwner = 1;
    VariantPtr reply =
        callBus(bus->get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", busName.c_str(), doNotQueue), G_VARIANT_TYPE("(u)"));
    guint32 result = 0;
    if (reply)
        g_variant_get(reply.get(), "(u)", &result);
    // Without queueing, a name held by another connection is refused at once. A missing reply
    // leaves result at 0 and fails too, as does asking again for a name this process already owns.
    // In that last case the path is already registered, so objectId is 0 and the first owner's
    // object stays in place.
    if (result != primaryOwner) {
        if (objectId != 0)
            g_dbus_connection_unregister_object(bus->get(), objectId);
        return nullptr;
    }
    return std::make_unique<OwnedName>(std::move(bus), busName, objectId);
}

} // namespace tanu::platform
