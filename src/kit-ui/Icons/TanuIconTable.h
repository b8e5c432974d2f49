#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace tanu::kit::ui {

// The symbol names the views use, each mapped to a glyph of the Material
// Icons font (codepoints as the font's own variables list them). A view names
// a symbol; only this table knows the font.
class TanuIconTable {
  public:
    struct Entry {
        std::string_view symbol;
        char32_t codepoint;
    };

    static constexpr const char* fontFamily = "Material Icons";

    // Sorted by symbol name.
    static std::span<const Entry> entries();
    static std::optional<char32_t> codepoint(std::string_view symbol);
};

} // namespace tanu::kit::ui
