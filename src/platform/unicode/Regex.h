#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform::unicode {

class RegexError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A compiled regular expression over ICU's syntax (inline flags such as
// "(?i)", word boundaries "\b", Unicode classes). Offsets are UTF-8 bytes.
// Immutable after construction; one object may be used from many threads.
class Regex {
  public:
    struct Options {
        bool caseInsensitive = false;
        bool multiline = false; // ^ and $ at line breaks
        bool dotAll = false;    // . matches line breaks
    };
    struct Group {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::string text;
    };
    struct Match {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::string text;
        std::vector<std::optional<Group>> groups; // capture groups 1…n; none when a group took no part
    };

    explicit Regex(std::string_view pattern);
    Regex(std::string_view pattern, Options options);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool matches(std::string_view text) const; // anywhere in the text
    std::optional<Match> firstMatch(std::string_view text) const;
    std::vector<Match> allMatches(std::string_view text) const;
    // Replaces every match; "$1" in the replacement inserts group 1, "\$" a dollar sign.
    std::string replaceAll(std::string_view text, std::string_view replacement) const;
    // Replacement text taken literally.
    static std::string escapeReplacement(std::string_view literal);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tanu::platform::unicode
