/*
 * Keeps header fields in a list in the order they were added, duplicates included, and compares
 * names without regard to ASCII case. Adding appends, setting replaces every field of that name,
 * and a lookup returns the first match or nothing.
 */
#include "platform/http/HttpHeaders.h"

#include "platform/unicode/Unicode.h"

#include <algorithm>

namespace tanu::platform {

bool HttpHeaders::namesEqual(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return unicode::asciiLowercased(x) == unicode::asciiLowercased(y);
           });
}

void HttpHeaders::add(std::string name, std::string value)
{
    fields_.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::set(std::string name, std::string value)
{
    // Runs before add, which moves the name away.
    std::erase_if(fields_, [&](const HttpHeader& field) { return namesEqual(field.name, name); });
    add(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const
{
    for (const auto& field : fields_) {
        if (namesEqual(field.name, name)) {
            return field.value;
        }
    }
    return std::nullopt;
}

} // namespace tanu::platform
