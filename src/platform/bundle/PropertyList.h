#pragma once

#include "platform/json/Json.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace tanu::platform {

class PropertyListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a property list in XML or binary form into a value tree:
// dictionaries become objects, arrays arrays, strings strings, integers and
// reals numbers, Booleans Booleans; data becomes its Base64 text and a date
// its seconds since 2001-01-01 (a number). Throws PropertyListError for
// bytes that are no property list and FileError for an unreadable file.
Json parsePropertyList(std::string_view bytes);
Json readPropertyList(const std::filesystem::path& path);

} // namespace tanu::platform
