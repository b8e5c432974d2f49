/*
 * Answers questions about the desktop session from four sources: environment variables, the
 * sandbox's key file, the session bus and GSettings. The functions keep no state between calls, so
 * each call reads its source afresh and the order of calls does not matter. The one link between
 * them is that portalPermission calls sandbox for the application id under which to look in the
 * store's reply. Sources that cannot be read yield an empty optional instead of an exception,
 * which keeps "unknown" apart from a definite "no".
 */
#include "platform/system/DesktopSession.h"

#include "platform/io/FileIO.h"
#include "platform/unicode/Unicode.h"

#include <gio/gio.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>

namespace tanu::platform::desktop {

namespace {

// A variable that is set but empty counts as unset, so DISPLAY="" does not make an X11 session.
bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// unique_ptr calls its deleter only for a non-null pointer, so these three need no null check of
// their own.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

} // namespace

SessionType sessionType()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    // Wayland is tested first because a Wayland session commonly sets DISPLAY as well, for X11
    // programs running through XWayland.
    if (isSet("WAYLAND_DISPLAY") || (type != nullptr && std::string_view(type) == "wayland")) {
        return SessionType::wayland;
    }
    return isSet("DISPLAY") ? SessionType::x11 : SessionType::none;
}

std::optional<Sandbox> sandbox(const std::filesystem::path& infoFile)
{
    std::string text;
    try {
        text = readTextFile(infoFile);
    } catch (const FileError&) {
        return std::nullopt;
    }
    // A key file: [Application] name=…, [Context] filesystems=home;xdg-download;…
    Sandbox found;
    // Set only by a name key in [Application]; a readable file without one gives none, even if it
    // lists file systems.
    bool isSandbox = false;
    std::string group;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        line = unicode::trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A lone "[" fails the test on its last character, so the line has at least two characters
        // here and size() - 2 cannot wrap around.
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        // Only the first '=' separates key from value; later ones stay in the value.
        const auto equals = line.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = unicode::trimmed(std::string_view(line).substr(0, equals));
        const std::string value = unicode::trimmed(std::string_view(line).substr(equals + 1));
        if (group == "Application" && key == "name") {
            found.applicationId = value;
            isSandbox = true;
        } else if (group == "Context" && key == "filesystems") {
            std::istringstream entries(value);
            // For "xdg-download;home:ro;" the names are "xdg-download" and "home", and the second
            // sets seesHome, read-only or not. "!home" keeps its mark and so matches neither name.
            for (std::string entry; std::getline(entries, entry, ';');) {
                // "home", "host", with an optional ":rw"/":ro"; "!home" takes access away.
                const std::string name = entry.substr(0, entry.find(':'));
                if (name == "home" || name == "host") {
                    found.seesHome = true;
                }
            }
        }
    }
    return isSandbox ? std::optional<Sandbox>(found) : std::nullopt;
}

std::optional<bool> portalPermission(const std::string& table, const std::string& id)
{
    GError* raw = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (address == nullptr) {
        return std::nullopt;
    }
    // GLib wants the error pointer null on entry to each call; the previous error, if there was
    // one, belongs to `error`.
    raw = nullptr;
    // This opens a private connection instead of taking the process's shared one, so releasing
    // `bus` on return affects no other user of the bus.
    std::unique_ptr<GDBusConnection, Unref> bus(g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    g_free(address);
    error.reset(raw);
    if (!bus) {
        return std::nullopt;
    }
    raw = nullptr;
    // Blocks the calling thread for at most 2000 ms. A reply of another type than the one given
    // here comes back as an error, so child 0 below is surely the a{sas} dictionary.
    std::unique_ptr<GVariant, VariantUnref> reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.impl.portal.PermissionStore", "/org/freedesktop/impl/portal/PermissionStore",
        "org.freedesktop.impl.portal.PermissionStore", "Lookup", g_variant_new("(ss)", table.c_str(), id.c_str()),
        G_VARIANT_TYPE("(a{sas}v)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &raw));
    error.reset(raw);
    if (!reply) {
        // The store answers an unknown table or entry with its NotFound error: nothing granted.
        gchar* remote = error ? g_dbus_error_get_remote_error(error.get()) : nullptr;
        const bool notFound = remote != nullptr && std::string_view(remote) == "org.freedesktop.portal.Error.NotFound";
        g_free(remote);
        // Other failures, such as a timeout or no such service, say nothing about the permission
        // and give none.
        return notFound ? std::optional<bool>(false) : std::nullopt;
    }
    const auto box = sandbox();
    const std::string application = box ? box->applicationId : std::string();
    GVariant* permissions = g_variant_get_child_value(reply.get(), 0);
    std::unique_ptr<GVariant, VariantUnref> owned(permissions);
    const gchar** values = nullptr;
    bool granted = false;
    // "^a&s" allocates only the null-terminated array; its strings stay inside `permissions`. So
    // g_free releases the array alone, and `owned` must outlive the loop.
    if (g_variant_lookup(permissions, application.c_str(), "^a&s", &values)) {
        for (const gchar** value = values; *value != nullptr; ++value) {
            if (std::string_view(*value) == "yes") {
                granted = true;
            }
        }
        g_free(values);
    }
    return granted;
}

std::optional<std::string> settingText(const std::string& schema, const std::string& key)
{
    // GSettings ends the process for a schema or key it does not know: look both up first.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return std::nullopt;
    struct SchemaUnref {
        void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
    };
    // TRUE extends the search to the parent sources, not just the first one.
    std::unique_ptr<GSettingsSchema, SchemaUnref> found(g_settings_schema_source_lookup(source, schema.c_str(), TRUE));
    if (!found || !g_settings_schema_has_key(found.get(), key.c_str()))
        return std::nullopt;
    std::unique_ptr<GSettings, Unref> settings(g_settings_new_full(found.get(), nullptr, nullptr));
    std::unique_ptr<GVariant, VariantUnref> value(g_settings_get_value(settings.get(), key.c_str()));
    // g_variant_get_string is valid only for string types, so a number or boolean setting has to
    // be turned away first.
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING))
        return std::nullopt;
    return std::string(g_variant_get_string(value.get(), nullptr));
}

} // namespace tanu::platform::desktop
