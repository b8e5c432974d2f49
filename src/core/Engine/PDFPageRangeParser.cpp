/*
 * Turns a typed page expression into 0-based page indices. The text is trimmed and split at
 * commas, and each piece is read as one number or as a range around a single hyphen. Both kinds
 * pass through pageNumber, then a bounds check, then one append step that drops repeats. A fault
 * in any piece throws for the whole expression, so the caller gets a complete list or none.
 */
#include "core/Engine/PDFPageRangeParser.h"

#include "core/Models/VORUdovarError.h"
#include "platform/unicode/Unicode.h"

#include <charconv>
#include <optional>
#include <string>
#include <unordered_set>

namespace tanu::core {

namespace unicode = platform::unicode;

namespace {

// ASCII digits with at most one leading "+", within 64 bits.
std::optional<std::int64_t> pageNumber(std::string_view text)
{
    // std::from_chars takes no leading plus, so it is dropped here. A second one, as in "++5",
    // then fails the digit check.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    std::int64_t value = 0;
    // With only digits left, a number too large for 64 bits is what can still fail, and it gives
    // nullopt instead of a wrapped value.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Empty pieces are kept, so "1,,2" gives "1", "" and "2" and parse can refuse the gap. The pieces
// are views into `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::vector<std::int64_t> PDFPageRangeParser::parse(std::string_view expression, std::int64_t pageCount)
{
    if (pageCount < 1)
        throw VORUdovarError::emptyDocument();
    auto fail = [&]() -> VORUdovarError { return VORUdovarError::invalidPageRange(std::string(expression)); };

    auto trimmed = unicode::trimmed(expression);
    if (trimmed.empty())
        throw fail();

    std::vector<std::int64_t> result;
    std::unordered_set<std::int64_t> seen;
    auto append = [&](std::int64_t index) {
        if (seen.insert(index).second)
            result.push_back(index);
    };

    for (auto rawPiece : split(trimmed, ',')) {
        auto piece = unicode::trimmed(rawPiece);
        if (piece.empty())
            throw fail();
        if (piece.find('-') != std::string::npos) {
            auto sides = split(piece, '-');
            // "1-2-3" has three sides and fails here; "-3" has two, and its empty first side is
            // refused by pageNumber.
            if (sides.size() != 2)
                throw fail();
            auto first = pageNumber(unicode::trimmed(sides[0], unicode::TrimSet::whitespace));
            auto last = pageNumber(unicode::trimmed(sides[1], unicode::TrimSet::whitespace));
            if (!first || !last)
                throw fail();
            if (*first < 1 || *last < *first || *last > pageCount)
                throw fail();
            // The end is tested after the append, so n never steps past *last and cannot overflow.
            // "2-4" appends 1, 2 and 3.
            for (std::int64_t n = *first;; ++n) {
                append(n - 1);
                if (n == *last)
                    break;
            }
        } else {
            auto n = pageNumber(piece);
            if (!n || *n < 1 || *n > pageCount)
                throw fail();
            append(*n - 1);
        }
    }
    if (result.empty())
        throw fail();
    return result;
}

} // namespace tanu::core
