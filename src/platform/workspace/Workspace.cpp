/*
 * Shows files, folders and addresses through the desktop's own programs. revealFile first asks the
 * file manager over D-Bus and, if that fails, opens the parent folder; openFolder goes through
 * openUrl, which hands the address to xdg-open. Both outside actions sit in the Launcher given to
 * the constructor, and systemLauncher supplies the real ones.
 */
#include "platform/workspace/Workspace.h"

#include "platform/url/Url.h"

#include <gio/gio.h>
#include <memory>

namespace tanu::platform {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct StringFree {
    void operator()(gchar* text) const { g_free(text); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

bool showItemsOnSessionBus(const std::vector<std::string>& uris)
{
    // A connection of our own: the shared one would pin the bus address of
    // the first call for the rest of the process.
    GError* raw = nullptr;
    std::unique_ptr<gchar, StringFree> address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    std::unique_ptr<GError, ErrorFree> error(raw);
    if (!address)
        return false;
    // GLib wants an empty error pointer at each call; the earlier error already belongs to the
    // smart pointer.
    raw = nullptr;
    // As a message bus connection it introduces itself to the bus first, which the bus requires
    // before it passes on calls.
    std::unique_ptr<GDBusConnection, ObjectUnref> bus(g_dbus_connection_new_for_address_sync(
        address.get(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    error.reset(raw);
    if (!bus)
        return false;

    GVariantBuilder items;
    g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
    for (const auto& uri : uris)
        g_variant_builder_add(&items, "s", uri.c_str());
    raw = nullptr;
    // The "as" in the format consumes the builder, and the call takes over the new floating
    // variant, so neither is released here. The call blocks for at most 5000 ms; a timeout counts
    // as failure and lets the caller fall back.
    std::unique_ptr<GVariant, VariantUnref> reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(ass)", &items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &raw));
    error.reset(raw);
    return reply != nullptr;
}

bool spawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return false;
    // The pointers borrow the strings of argv, which outlive the call, and the list must end with
    // a null.
    std::vector<gchar*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<gchar*>(arg.c_str()));
    args.push_back(nullptr);
    GError* raw = nullptr;
    // Without DO_NOT_REAP_CHILD GLib detaches the program through an
    // intermediate child, so no zombie is left behind.
    gboolean started = g_spawn_async(
        nullptr, args.data(), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        nullptr, nullptr, nullptr, &raw);
    std::unique_ptr<GError, ErrorFree> error(raw);
    // True means that the program was started, not that it succeeded.
    return started;
}

} // namespace

Workspace::Launcher Workspace::systemLauncher()
{
    return Launcher{showItemsOnSessionBus, spawnDetached};
}

Workspace::Workspace(Launcher launcher) : launcher_(std::move(launcher)) {}

std::string Workspace::fileUri(const std::filesystem::path& path)
{
    return "file://" + percentEncode(std::filesystem::absolute(path).lexically_normal().string(), "/");
}

bool Workspace::revealFile(const std::filesystem::path& file) const
{
    // An unset showItems counts as a failure. The fallback shows the folder without selecting the
    // file.
    if (launcher_.showItems && launcher_.showItems({fileUri(file)}))
        return true;
    return openFolder(std::filesystem::absolute(file).parent_path());
}

bool Workspace::openFolder(const std::filesystem::path& folder) const
{
    return openUrl(fileUri(folder));
}

bool Workspace::openUrl(const std::string& url) const
{
    // "--" is not understood by xdg-open; an address never starts with "-"
    // here, as file URIs start with "file:" and callers pass absolute URLs.
    if (url.empty() || url.front() == '-')
        return false;
    // The address is one argument and no shell is involved, so "&" or spaces in it need no
    // quoting.
    return launcher_.spawn && launcher_.spawn({"xdg-open", url});
}

} // namespace tanu::platform
