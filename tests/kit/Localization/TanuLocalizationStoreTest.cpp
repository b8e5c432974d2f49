#include "kit/Localization/TanuLocalizationStore.h"
#include "kit/Localization/TanuText.h"
#include "platform/io/FileIO.h"
#include "platform/lzfse/Lzfse.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using tanu::kit::TanuLanguage;
using tanu::kit::TanuLocalizationStore;
using tanu::platform::writeFileAtomically;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, std::string_view text)
{
    tanu::platform::AtomicWriteOptions o;
    o.createParents = true;
    writeFileAtomically(file, text, o);
}

// An LZFSE stream of `blocks` LZVN blocks of 1 MiB each: one literal 'a',
// then matches at distance 1 (271 bytes for every two bytes of input).
std::string lzvnBomb(int blocks)
{
    auto u32 = [](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const std::uint32_t raw = 1u << 20;
    std::string payload = {'\x40', '\x01', 'a'}; // one literal, a match of 3 at distance 1
    for (std::uint32_t left = raw - 4; left > 0;) {
        std::uint32_t m = std::min<std::uint32_t>(left, 271);
        if (m >= 16) {
            payload += '\xf0';
            payload += static_cast<char>(m - 16);
        } else {
            payload += static_cast<char>(0xf0 | m);
        }
        left -= m;
    }
    payload += std::string("\x06\0\0\0\0\0\0\0", 8);
    std::string out;
    for (int i = 0; i < blocks; ++i) {
        out += "bvxn";
        u32(out, raw);
        u32(out, static_cast<std::uint32_t>(payload.size()));
        out += payload;
    }
    return out + "bvx$";
}

// A store over one extra folder, without the program's own packs.
struct Packs {
    fs::path dir = tanu::test::makeTempDir("packs");
    TanuLocalizationStore store{{dir}, false};
    std::string de(std::string_view en) { return store.resolve(std::nullopt, en, "TR", TanuLanguage::de); }
};

} // namespace

TEST(TanuLocalizationStore, EnglishAndTurkishComeFromTheCallSite)
{
    Packs p;
    write(p.dir / "en.json", R"({"Open":"Öffnen"})");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "Aç", TanuLanguage::en), "Open");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "Aç", TanuLanguage::tr), "Aç");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::tr), "Open");
}

TEST(TanuLocalizationStore, PacksAreCachedUntilReloadAndFallBack)
{
    Packs p;
    EXPECT_EQ(p.de("Open"), "Open");
    write(p.dir / "de.json", R"({"Open":"Öffnen"})");
    EXPECT_EQ(p.de("Open"), "Open"); // the empty catalog stays cached
    p.store.reloadCatalogs();
    EXPECT_EQ(p.de("Open"), "Öffnen");

    write(p.dir / "pt-BR.json", R"({"strings":{"Open":"Abrir","Save":"Salvar"}})");
    write(p.dir / "pt-PT.json", R"J({"Open":"Abrir (PT)"})J");
    write(p.dir / "es.json", R"({"Save":"Guardar"})");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Save", "", TanuLanguage::ptPT), "Salvar");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::ptPT), "Abrir (PT)");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::es), "Open");
    EXPECT_EQ(p.store.resolve(std::string("key.save"), "Save", "", TanuLanguage::es), "Guardar");
    write(p.dir / "fr.json", R"({"key.save":"Enregistrer","Save":"Sauver"})");
    EXPECT_EQ(p.store.resolve(std::string("key.save"), "Save", "", TanuLanguage::fr), "Enregistrer");
}

TEST(TanuLocalizationStore, CustomOverridesWinInEveryLanguage)
{
    Packs p;
    auto custom = p.dir / "overrides.json";
    write(custom, R"({"Open":"Open…","Save":""})");
    p.store.loadJSONPack(custom);
    for (auto l : {TanuLanguage::en, TanuLanguage::tr, TanuLanguage::de})
        EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "Aç", l), "Open…");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Save", "Kaydet", TanuLanguage::tr), "Kaydet");
    write(custom, "{broken");
    EXPECT_ANY_THROW(p.store.loadJSONPack(custom));
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "Aç", TanuLanguage::tr), "Open…");
    EXPECT_ANY_THROW(p.store.loadJSONPack(p.dir / "missing.json"));
    p.store.clearCustomPack();
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "Aç", TanuLanguage::tr), "Aç");
}

TEST(TanuLocalizationStore, MergesFoldersEntryByEntryInPriorityOrder)
{
    auto low = tanu::test::makeTempDir("low"), high = tanu::test::makeTempDir("high");
    write(TanuLocalizationStore::sharedSuiteLocalizationsDirectory() / "de.json",
          R"({"A":"shared A","B":"shared B","C":"shared C","D":"shared D"})");
    write(TanuLocalizationStore::customLanguagePacksDirectory() / "de.json", R"({"B":"custom B","C":"custom C"})");
    write(low / "de.json", R"({"C":"low C","E":""})");
    write(high / "de.json", R"({"strings":{"D":"high D"}})");
    TanuLocalizationStore store({low}, false);
    store.registerSearchDirectory(high);
    store.registerSearchDirectory(high);
    auto de = [&](const char* en) { return store.resolve(std::nullopt, en, "", TanuLanguage::de); };
    EXPECT_EQ(de("A"), "shared A");
    EXPECT_EQ(de("B"), "custom B");
    EXPECT_EQ(de("C"), "low C");
    EXPECT_EQ(de("D"), "high D");
    EXPECT_EQ(de("E"), "E");
    EXPECT_EQ(store.candidateDirectories().size(), 4u);
    EXPECT_EQ(store.candidateDirectories().front(), high);
}

TEST(TanuLocalizationStore, AUsableCompressedPackHidesThePlainOne)
{
    Packs p;
    auto compressed = tanu::test::readFileBytes(tanu::test::fixturePath("lzfse/small.json.lzfse"));
    tanu::test::writeFileBytes(p.dir / "de.json.lzfse", compressed);
    write(p.dir / "de.json", R"({"hello":"Hallo","only.plain":"nur hier"})");
    EXPECT_EQ(p.store.resolve(std::string("hello"), "Hello", "", TanuLanguage::de), "Merhaba");
    EXPECT_EQ(p.store.resolve(std::string("only.plain"), "Plain", "", TanuLanguage::de), "Plain");
    // The custom pack may be compressed too.
    tanu::test::writeFileBytes(p.dir / "custom.json.lzfse", compressed);
    p.store.loadJSONPack(p.dir / "custom.json.lzfse");
    EXPECT_EQ(p.store.resolve(std::string("greeting.world"), "World", "", TanuLanguage::en), "Dünya");
}

TEST(TanuLocalizationStore, SkipsFilesThatFitNeitherForm)
{
    Packs p;
    // A compressed pack that does not decompress does not hide the plain one.
    write(p.dir / "de.json.lzfse", "not lzfse");
    write(p.dir / "de.json", R"({"Open":"Öffnen"})");
    EXPECT_EQ(p.de("Open"), "Öffnen");
    // Pack form with no entries and non-string members: nothing is taken.
    write(p.dir / "it.json", R"({"strings":{},"Open":5})");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::it), "Open");
    // A flat file with one number: neither form.
    write(p.dir / "ja.json", R"({"Open":"開く","n":5})");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::ja), "Open");
    // A pack member of the wrong type rejects the pack form.
    write(p.dir / "ko.json", R"({"strings":{"Open":"열기"},"isRTL":"no"})");
    EXPECT_EQ(p.store.resolve(std::nullopt, "Open", "", TanuLanguage::ko), "Open");
}

TEST(TanuLocalizationStore, TemplatesTranslateTextsWithVariableParts)
{
    Packs p;
    write(p.dir / "de.json", R"({"templates":{
        "Deleted {0} pages of {1}":"{0}/{1} Seiten gelöscht",
        "Page {0}":"Seite {0}",
        "{0} files":"{0} Dateien",
        "{0} of {1}":"{0} von {1}",
        "Xy{0}":"short",
        "Saved {0} to {1}":"{1} ← {0}",
        "Page {0} of {1}":"Seite {0} von {1}"}})");
    EXPECT_EQ(p.de("Deleted 3 pages of 10"), "3/10 Seiten gelöscht");
    EXPECT_EQ(p.de("Deleted  pages of 10"), "Deleted  pages of 10");
    EXPECT_EQ(p.de("Page 12"), "Seite 12");
    EXPECT_EQ(p.de("Page "), "Page ");
    EXPECT_EQ(p.de("3 files"), "3 Dateien");
    EXPECT_EQ(p.de("2 of 5"), "2 of 5");             // two placeholders around a short word: never applied
    EXPECT_EQ(p.de("Page 2 of 9"), "Seite 2 von 9"); // heavier template of the same bucket first
    EXPECT_EQ(p.de("Xy"), "Xy");
    EXPECT_EQ(p.de("Xyz"), "short");
    // Values are inserted once: a value that holds a later placeholder stays as it is.
    EXPECT_EQ(p.de("Saved {1}.pdf to /tmp"), "/tmp ← {1}.pdf");
}

TEST(TanuLocalizationStore, PrefixBucketsWinOverSuffixBucketsWhateverTheWeight)
{
    Packs p;
    write(p.dir / "de.json", R"({"templates":{"Ab{0}":"prefix2 {0}","{0} long suffix xyz":"suffix {0}"}})");
    EXPECT_EQ(p.de("Abc long suffix xyz"), "prefix2 c long suffix xyz");
}

TEST(TanuLocalizationStore, PlaceholdersAreSubstitutedInOnePass)
{
    using tanu::kit::substitutePlaceholders;
    EXPECT_EQ(substitutePlaceholders("{1} and {0} and {1}", {"a{1}", "b{0}"}), "b{0} and a{1} and b{0}");
    EXPECT_EQ(substitutePlaceholders("{2} {x} {} {01} {", {"a"}), "{2} {x} {} {01} {");
}

TEST(TanuText, ReadsPacksFromTheUsersLocalizationsFolder)
{
    write(TanuLocalizationStore::sharedSuiteLocalizationsDirectory() / "de.json",
          R"({"The PDF document contains no pages.":"Das PDF-Dokument enthält keine Seiten."})");
    TanuLocalizationStore::shared().reloadCatalogs();
    EXPECT_EQ(tanu::kit::tanuText("The PDF document contains no pages.", "x", TanuLanguage::de),
              "Das PDF-Dokument enthält keine Seiten.");
    EXPECT_EQ(tanu::kit::tanuText("Other", "Diğer", TanuLanguage::tr), "Diğer");
}

TEST(TanuLocalizationStore, HostilePacksAreRefusedWithinBounds)
{
    Packs p;
    // Nested deeper than any pack: refused at the first level past the
    // limit, not after building a tree of millions of levels.
    auto deep = p.dir / "deep.json";
    write(deep, std::string(4'000'000, '['));
    auto start = std::chrono::steady_clock::now();
    EXPECT_ANY_THROW(p.store.loadJSONPack(deep));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // Larger than any pack as stored: not read at all.
    auto huge = p.dir / "de.json";
    write(huge, "{\"Open\":\"" + std::string(9u << 20, 'x') + "\"}");
    EXPECT_ANY_THROW(p.store.loadJSONPack(huge));
    EXPECT_EQ(p.de("Open"), "Open");

    // A template that multiplies its value: the text is cut, not 200 MB long.
    std::string manyPlaceholders;
    for (int i = 0; i < 200'000; ++i)
        manyPlaceholders += "{0}";
    auto filled = tanu::kit::substitutePlaceholders(manyPlaceholders, {std::string(1000, 'v')});
    EXPECT_LE(filled.size(), 80u * 1024);
    EXPECT_EQ(filled.substr(filled.size() - 3), "\u2026");
}

TEST(TanuLocalizationStore, ACompressedPackThatExpandsPastItsBoundIsRefused)
{
    // The stream is sound: two blocks decode to 2 MiB of 'a'.
    std::string two = lzvnBomb(2);
    auto decoded = tanu::platform::lzfse::decompress(reinterpret_cast<const std::uint8_t*>(two.data()), two.size());
    ASSERT_EQ(decoded.size(), 2u << 20);
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), 'a'), 2 << 20);

    // 500 KB that would expand to 64 MiB: refused at the 32 MiB bound, as a
    // custom pack and as a language's pack alike.
    Packs p;
    std::string bomb = lzvnBomb(64);
    ASSERT_LT(bomb.size(), 600u * 1024);
    write(p.dir / "de.json.lzfse", bomb);
    write(p.dir / "custom.json.lzfse", bomb);
    auto start = std::chrono::steady_clock::now();
    EXPECT_ANY_THROW(p.store.loadJSONPack(p.dir / "custom.json.lzfse"));
    EXPECT_EQ(p.de("Open"), "Open");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
