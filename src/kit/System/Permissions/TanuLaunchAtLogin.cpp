#include "kit/System/Permissions/TanuLaunchAtLogin.h"

#include "platform/bundle/Bundle.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"

#include <system_error>

namespace tanu::kit {

namespace fs = std::filesystem;

TanuLaunchAtLogin::Item TanuLaunchAtLogin::currentItem()
{
    const fs::path executable = platform::executablePath();
    const auto bundle = platform::Bundle::main();
    const std::string name = bundle.infoString("CFBundleName").value_or(executable.filename().string());
    const std::string id =
        bundle.infoString("CFBundleIdentifier").value_or("com.tanuforge." + executable.filename().string());
    return Item{id, name, executable};
}

fs::path TanuLaunchAtLogin::entryPath(const Item& item)
{
    return platform::paths::configDirectory() / "autostart" / (item.id + ".desktop");
}

std::string TanuLaunchAtLogin::execValue(const fs::path& executable)
{
    // Desktop-entry quoting: the whole path in double quotes, with ", `, $ and \ escaped;
    // a literal % is written %%.
    std::string quoted = "\"";
    for (char c : executable.string()) {
        if (c == '\\') {
            quoted += "\\\\\\\\"; // the string escape, then the quoting escape
        } else if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted += c;
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

bool TanuLaunchAtLogin::isEnabled(const Item& item)
{
    std::string text;
    try {
        text = platform::readTextFile(entryPath(item));
    } catch (const platform::FileError&) {
        return false;
    }
    return text.find("\nHidden=true") == std::string::npos &&
           text.find("\nX-GNOME-Autostart-enabled=false") == std::string::npos;
}

void TanuLaunchAtLogin::setEnabled(bool enabled, const Item& item)
{
    const fs::path path = entryPath(item);
    if (!enabled) {
        std::error_code ec;
        if (!fs::remove(path, ec) && ec) {
            throw platform::FileError("cannot remove the autostart entry", path, ec.value());
        }
        return;
    }
    std::string name = item.name;
    std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + name +
                              "\nExec=" + execValue(item.executable) + "\nX-GNOME-Autostart-enabled=true\n";
    platform::AtomicWriteOptions options;
    options.createParents = true;
    platform::writeFileAtomically(path, std::string_view(entry), options);
}

} // namespace tanu::kit
