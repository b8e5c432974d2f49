#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

struct HttpHeader {
    std::string name;
    std::string value;
};

// Header fields in the order they came or were added. Names compare without
// regard to ASCII case, as HTTP wants.
class HttpHeaders {
  public:
    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<HttpHeader> fields) : fields_(fields) {}

    void add(std::string name, std::string value);
    // Replaces every field of that name by one.
    void set(std::string name, std::string value);
    // The first field of that name.
    std::optional<std::string> value(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }

    const std::vector<HttpHeader>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }

    static bool namesEqual(std::string_view a, std::string_view b);

  private:
    std::vector<HttpHeader> fields_;
};

} // namespace tanu::platform
