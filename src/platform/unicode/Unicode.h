#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Unicode text services over ICU. Every function takes and returns UTF-8;
// ill-formed input is read with U+FFFD in place of the bad bytes.
namespace tanu::platform::unicode {

// User-perceived characters (extended grapheme clusters).
std::vector<std::string> graphemeClusters(std::string_view text);
std::size_t graphemeCount(std::string_view text);
// The first / last n grapheme clusters (the whole text when it has fewer).
std::string graphemePrefix(std::string_view text, std::size_t n);
std::string graphemeSuffix(std::string_view text, std::size_t n);

// Unicode normalisation.
std::string nfc(std::string_view text);
std::string nfd(std::string_view text);

// Case mapping in the root locale (no Turkish dotless-i rules).
std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);
// Full case folding, for caseless matching.
std::string caseFolded(std::string_view text);
// Lower case of the ASCII letters A to Z only, every other byte as it is, in
// any locale: for protocol words (schemes, hosts, header names, language
// tags, file extensions), never for user text.
char asciiLowercased(char c);
std::string asciiLowercased(std::string_view text);

// Case-insensitive comparison by full case folding, code point order
// (-1, 0, 1), the form used for comparing identifiers and names.
int compareCaseInsensitive(std::string_view a, std::string_view b);
bool equalsCaseInsensitive(std::string_view a, std::string_view b);

// Case-insensitive comparison by the collation of the user's locale
// (first preferred language; root collation when none), for sorting
// names shown to the user (-1, 0, 1).
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);

enum class TrimSet {
    whitespace,            // spaces and tabs (Unicode space separators and U+0009)
    whitespaceAndNewlines, // every Unicode white-space character, line breaks included
};
std::string trimmed(std::string_view text, TrimSet set = TrimSet::whitespaceAndNewlines);

// Only the letters, marks and digits (general categories L, M and N), in order.
std::string alphanumericsOnly(std::string_view text);

// Code points, for callers that walk text.
std::u32string toUtf32(std::string_view text);
std::string fromUtf32(std::u32string_view text);

} // namespace tanu::platform::unicode
