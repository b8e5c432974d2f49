#include "platform/unicode/PreferredLanguages.h"

#include <algorithm>
#include <cstdlib>

namespace tanu::platform::unicode {

std::string languageTagFromLocaleName(const std::string& name)
{
    std::string tag = name;
    if (auto at = tag.find('@'); at != std::string::npos)
        tag.erase(at);
    if (auto dot = tag.find('.'); dot != std::string::npos)
        tag.erase(dot);
    std::replace(tag.begin(), tag.end(), '_', '-');
    auto b = tag.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    tag = tag.substr(b, tag.find_last_not_of(" \t\r\n") - b + 1);
    if (tag == "C" || tag == "POSIX")
        return {};
    return tag;
}

std::vector<std::string> preferredLanguages()
{
    std::vector<std::string> out;
    auto add = [&](const std::string& name) {
        auto tag = languageTagFromLocaleName(name);
        if (!tag.empty() && std::find(out.begin(), out.end(), tag) == out.end())
            out.push_back(tag);
    };
    if (const char* language = std::getenv("LANGUAGE"); language && *language) {
        std::string list = language;
        std::size_t start = 0;
        while (start <= list.size()) {
            auto end = list.find(':', start);
            if (end == std::string::npos)
                end = list.size();
            add(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value) {
            add(value);
            break;
        }
    }
    return out;
}

} // namespace tanu::platform::unicode
