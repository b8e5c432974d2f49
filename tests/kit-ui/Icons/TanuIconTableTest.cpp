/*
 * Holds the icon table against the sources that use it and the font that draws it. The first test
 * scans the source tree with regular expressions and looks up each symbol it finds; the second
 * walks the table itself and asks the font for each code point. The last one checks the lookup
 * through the icons object, where an unknown name gives an empty string.
 */
#include "kit-ui/Icons/TanuIconTable.h"
#include "kit-ui/Icons/TanuIcons.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using tanu::kit::ui::TanuIconTable;

namespace {

// Every symbol name the sources use: `name: "…"` inside a TanuIcon block of a
// QML file, and any string assigned to or passed as an icon or symbol
// (`icon: "…"`, `iconName: "…"`, `symbolName = "…"`, `symbol("…")`) in QML
// and C++.
std::map<std::string, std::string> symbolsInSources()
{
    // The block ends at the first brace of either kind, so this pattern sees a name only if it
    // stands before any nested object or braced binding.
    static const std::regex iconBlock(R"re(TanuIcon\s*\{([^{}]*))re");
    static const std::regex nameInBlock(R"re(\bname\s*:\s*"([^"]*)")re");
    // The literal must consist wholly of lower-case letters, digits and dots, so iconName: "globe"
    // is collected, while a text with capitals or spaces is passed over.
    static const std::regex assigned(R"re((?:[iI]con|[sS]ymbol)\w*\s*[:=(,]\s*"([a-z0-9][a-z0-9.]*)")re");
    std::map<std::string, std::string> found; // symbol → first file
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TANU_SOURCE_DIR "/src")) {
        const auto ext = entry.path().extension();
        if (ext != ".qml" && ext != ".cpp" && ext != ".h")
            continue;
        // Looks at the direct parent folder only; a file in a subfolder of Icons would be scanned.
        if (entry.path().parent_path().filename() == "Icons")
            continue; // the table itself
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        // emplace() leaves an existing key alone, so the failure message names the first file met,
        // in whatever order the directory is walked.
        auto note = [&](const std::string& symbol) { found.emplace(symbol, entry.path().string()); };
        if (ext == ".qml") {
            for (std::sregex_iterator it(text.begin(), text.end(), iconBlock), end; it != end; ++it) {
                const std::string block = (*it)[1];
                std::smatch m;
                if (std::regex_search(block, m, nameInBlock))
                    note(m[1]);
            }
        }
        for (std::sregex_iterator it(text.begin(), text.end(), assigned), end; it != end; ++it)
            note((*it)[1]);
    }
    return found;
}

} // namespace

TEST(TanuIconTableTest, EverySymbolTheSourcesUseIsMapped)
{
    for (const auto& [symbol, file] : symbolsInSources())
        EXPECT_TRUE(TanuIconTable::codepoint(symbol).has_value())
            << "\"" << symbol << "\" (used in " << file << ") is missing from the icon table";
}

TEST(TanuIconTableTest, TableIsSortedUniqueAndEveryGlyphIsInTheFont)
{
    // Qt quietly substitutes another font for a missing family. QFontInfo reports the one really
    // used, so the test stops here instead of looking for glyphs in the wrong font.
    QFont font(QString::fromLatin1(TanuIconTable::fontFamily));
    ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(TanuIconTable::fontFamily))
        << "the Material Icons font is not installed";
    const QRawFont raw = QRawFont::fromFont(font);
    std::string_view previous;
    for (const auto& entry : TanuIconTable::entries()) {
        // A strict comparison with the previous symbol catches a wrong order and a duplicate at
        // once.
        EXPECT_LT(previous, entry.symbol) << "the table must be sorted and unique at " << entry.symbol;
        previous = entry.symbol;
        EXPECT_TRUE(raw.supportsCharacter(static_cast<uint>(entry.codepoint))) << entry.symbol << " has no glyph";
        EXPECT_EQ(TanuIconTable::codepoint(entry.symbol), entry.codepoint);
    }
}

TEST(TanuIconTableTest, UnknownSymbolHasNoGlyph)
{
    tanu::kit::ui::TanuIcons icons;
    EXPECT_FALSE(icons.has(QStringLiteral("no.such.symbol")));
    EXPECT_TRUE(icons.glyph(QStringLiteral("no.such.symbol")).isEmpty());
    EXPECT_EQ(icons.glyph(QStringLiteral("globe")), QString(QChar(0xE894)));
}
