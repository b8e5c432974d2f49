/*
 * Pairs one line of text with whether it was unchanged, added or removed. The static functions set
 * the kind and move the text in, and equality compares both.
 */
#pragma once

#include <string>

namespace tanu::core {

// One line of a page diff.
struct PDFDiffSegment {
    enum class Kind { unchanged, added, removed };

    Kind kind = Kind::unchanged;
    std::string line;

    // The factories share their names with the enumerators, which works because Kind is a scoped
    // enum.
    static PDFDiffSegment unchanged(std::string text) { return {Kind::unchanged, std::move(text)}; }
    static PDFDiffSegment added(std::string text) { return {Kind::added, std::move(text)}; }
    static PDFDiffSegment removed(std::string text) { return {Kind::removed, std::move(text)}; }

    const std::string& text() const { return line; }

    friend bool operator==(const PDFDiffSegment&, const PDFDiffSegment&) = default;
};

} // namespace tanu::core
