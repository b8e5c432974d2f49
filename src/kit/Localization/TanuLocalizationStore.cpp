/*
 * Finds the text to show for an English source text. TanuLocalizationStore::resolve tries the
 * custom overrides, then the caller's English or Turkish text, then the catalog of the language
 * and that of its fallback parent, and ends at English. A catalog is built on first use from the
 * files in candidateDirectories and stays cached until reloadCatalogs or registerSearchDirectory
 * drops it. Besides exact strings it holds templates, which are matched against English text whose
 * values are already filled in. lock_ guards the overrides, the cache and the extra folders, and
 * is not held while a catalog is read from disk.
 */
#include "kit/Localization/TanuLocalizationStore.h"

#include "kit/Localization/TanuLocalizationPack.h"
#include "kit/Utilities/TanuSourceResources.h"
#include "platform/bundle/Bundle.h"
#include "platform/io/FileIO.h"
#include "platform/lzfse/Lzfse.h"
#include "platform/paths/Paths.h"
#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <system_error>

namespace tanu::kit {

namespace fs = std::filesystem;
namespace unicode = platform::unicode;

namespace {

// One translated template with variable parts: the English source split at
// its placeholders 0…n-1 into n+1 literals.
struct CompiledTemplate {
    // Holds placeholderCount + 1 entries, and the outer ones may be empty: "{0} files" gives ""
    // and " files".
    std::vector<std::string> sourceLiterals;
    std::size_t placeholderCount = 0;
    std::string targetTemplate;
    // Graphemes in all literals together. It is the least length a matching text can have, and the
    // rank of the template within its bucket.
    std::size_t literalWeight = 0;

    // Each marker is searched for behind the previous one, so the source must number its
    // placeholders in ascending order, while the target may use them in any order. "Copied {0} of
    // {1}" splits into "Copied ", " of " and "", with a weight of 7 + 4 = 11.
    static std::optional<CompiledTemplate> compile(const std::string& source, const std::string& target)
    {
        CompiledTemplate t;
        std::size_t pos = 0, n = 0;
        for (;;) {
            std::string marker = "{" + std::to_string(n) + "}";
            auto at = source.find(marker, pos);
            if (at == std::string::npos)
                break;
            t.sourceLiterals.push_back(source.substr(pos, at - pos));
            ++n;
            pos = at + marker.size();
        }
        if (n == 0)
            return std::nullopt;
        t.sourceLiterals.push_back(source.substr(pos));
        for (const auto& l : t.sourceLiterals)
            t.literalWeight += unicode::graphemeCount(l);
        // With so little fixed text, as in "{0}:", a template would match nearly anything.
        if (t.literalWeight < 2)
            return std::nullopt;
        t.placeholderCount = n;
        t.targetTemplate = target;
        return t;
    }

    // Recovers the values from the finished English text and puts them into the target. textCount
    // is the grapheme count of text, passed in so that a lookup counts it only once for all
    // templates it tries.
    std::optional<std::string> apply(std::string_view text, std::size_t textCount) const
    {
        if (textCount < literalWeight)
            return std::nullopt;
        const auto& first = sourceLiterals.front();
        const auto& last = sourceLiterals.back();
        if (text.substr(0, first.size()) != first)
            return std::nullopt;
        if (text.size() < last.size() || text.substr(text.size() - last.size()) != last)
            return std::nullopt;
        // The first and last literal must not share bytes: with "aa" at both ends, the text "aaa"
        // passes both checks above but is too short for the two.
        if (text.size() < first.size() + last.size())
            return std::nullopt;
        std::size_t begin = first.size(), end = text.size() - last.size();
        std::vector<std::string> values;
        // A single placeholder takes everything between the ends; an empty value is no match.
        if (placeholderCount == 1) {
            if (end == begin)
                return std::nullopt;
            values.emplace_back(text.substr(begin, end - begin));
        } else {
            std::size_t cur = begin;
            // Each inner literal is taken at its first occurrence after the previous value. For
            // "Copied 3 of 10", begin is 7 and end is 14; " of " is found at 8, which gives "3",
            // and cur moves to 12, which leaves "10" for the last value.
            for (std::size_t i = 1; i < placeholderCount; ++i) {
                const auto& lit = sourceLiterals[i];
                // Adjacent placeholders such as "{0}{1}" leave no mark where one value ends and
                // the next begins.
                if (lit.empty())
                    return std::nullopt;
                // The search stops before the last literal, so an inner literal cannot claim bytes
                // of the tail.
                auto region = text.substr(0, end);
                auto at = region.find(lit, cur);
                if (at == std::string_view::npos)
                    return std::nullopt;
                if (at == cur)
                    return std::nullopt;
                values.emplace_back(text.substr(cur, at - cur));
                cur = at + lit.size();
            }
            if (cur >= end)
                return std::nullopt;
            values.emplace_back(text.substr(cur, end - cur));
        }
        return substitutePlaceholders(targetTemplate, values);
    }
};

// Language packs are read within these bounds: the file as stored, and its
// text once decompressed.
constexpr std::size_t kMaxPackFileBytes = std::size_t(8) << 20;
constexpr std::size_t kMaxPackTextBytes = std::size_t(32) << 20;
// A filled-in text longer than this is cut (with an ellipsis).
constexpr std::size_t kMaxSubstitutedBytes = 64 * 1024;

// The text of a pack file (decompressed when it is ".lzfse"); throws past the bounds.
std::string readPackText(const fs::path& file)
{
    auto bytes = platform::readFileIfAtMost(file, kMaxPackFileBytes);
    if (!bytes)
        throw std::runtime_error("The language pack " + file.filename().string() + " is too large.");
    // extension() gives only the last suffix, so "de.json.lzfse" is seen as ".lzfse".
    if (unicode::lowercased(file.extension().string()) == ".lzfse")
        bytes = platform::lzfse::decompress(*bytes, kMaxPackTextBytes);
    return platform::toString(*bytes);
}

} // namespace

// Templates are filed under a short piece of their fixed text, so a lookup tries a few candidates
// instead of all. A catalog is handed out as pointer to const once built, which lets lookup run
// without the store's lock.
struct TanuLocalizationStore::Catalog {
    std::map<std::string, std::string> strings;
    // Keyed by the first three graphemes of the first literal, or by two when it has just two;
    // bySuffix does the same with the end of the last literal.
    std::map<std::string, std::vector<CompiledTemplate>> byPrefix;
    std::map<std::string, std::vector<CompiledTemplate>> bySuffix;

    Catalog() = default;
    Catalog(std::map<std::string, std::string> s, const std::map<std::string, std::string>& templates)
        : strings(std::move(s))
    {
        for (const auto& [source, target] : templates) {
            if (target.empty())
                continue;
            auto t = CompiledTemplate::compile(source, target);
            if (!t)
                continue;
            const auto& first = t->sourceLiterals.front();
            const auto& last = t->sourceLiterals.back();
            // "Copied {0}" is filed under "Cop". "{0} of {1} files" has an empty first literal and
            // goes under the suffix "les". A template with fewer than two graphemes at both ends,
            // such as "{0} of {1}", lands in neither map and is never matched.
            if (auto n = unicode::graphemeCount(first); n >= 2)
                byPrefix[unicode::graphemePrefix(first, std::min<std::size_t>(n, 3))].push_back(std::move(*t));
            else if (auto m = unicode::graphemeCount(last); m >= 2)
                bySuffix[unicode::graphemeSuffix(last, std::min<std::size_t>(m, 3))].push_back(std::move(*t));
        }
        // The template with more fixed text is tried first: "Copied {0} files" weighs 13 and goes
        // before "Copied {0}" with 7, which would otherwise take "3 files" as its value. Equal
        // weights keep the order of the source map.
        auto heaviestFirst = [](const CompiledTemplate& a, const CompiledTemplate& b) {
            return a.literalWeight > b.literalWeight;
        };
        for (auto* buckets : {&byPrefix, &bySuffix})
            for (auto& [key, list] : *buckets)
                std::stable_sort(list.begin(), list.end(), heaviestFirst);
    }

    bool empty() const { return strings.empty() && byPrefix.empty() && bySuffix.empty(); }

    // An exact entry beats a template, and the key beats the English text. An empty entry counts
    // as missing, so the search goes on; none tells resolve to try its next source.
    std::optional<std::string> lookup(const std::optional<std::string>& key, std::string_view en) const
    {
        if (key) {
            auto it = strings.find(*key);
            if (it != strings.end() && !it->second.empty())
                return it->second;
        }
        if (auto it = strings.find(std::string(en)); it != strings.end() && !it->second.empty())
            return it->second;
        if (byPrefix.empty() && bySuffix.empty())
            return std::nullopt;
        auto count = unicode::graphemeCount(en);
        // A template has at least two graphemes of fixed text and needs a non-empty value besides.
        if (count <= 2)
            return std::nullopt;
        auto tryBucket = [&](const std::map<std::string, std::vector<CompiledTemplate>>& buckets,
                             const std::string& k) -> std::optional<std::string> {
            auto it = buckets.find(k);
            if (it == buckets.end())
                return std::nullopt;
            for (const auto& t : it->second)
                if (auto r = t.apply(en, count))
                    return r;
            return std::nullopt;
        };
        // Both key lengths are tried because a template with a two-grapheme literal is filed under
        // two. Weight ranks templates only within one bucket; across buckets this order decides.
        if (auto r = tryBucket(byPrefix, unicode::graphemePrefix(en, 3)))
            return r;
        if (auto r = tryBucket(byPrefix, unicode::graphemePrefix(en, 2)))
            return r;
        if (auto r = tryBucket(bySuffix, unicode::graphemeSuffix(en, 3)))
            return r;
        if (auto r = tryBucket(bySuffix, unicode::graphemeSuffix(en, 2)))
            return r;
        return std::nullopt;
    }
};

// A brace that opens no usable placeholder is copied as it stands. With the values "3" and "10",
// "{0} of {2}" becomes "3 of {2}".
std::string substitutePlaceholders(std::string_view t, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(std::min(t.size(), kMaxSubstitutedBytes));
    std::size_t i = 0;
    while (i < t.size()) {
        if (out.size() > kMaxSubstitutedBytes) {
            // A text is a line or a paragraph: a template that multiplies
            // its values past this is cut, not printed in full.
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
                out.pop_back();
            // The loop above removed the continuation bytes; dropping their lead byte too keeps
            // half a UTF-8 character from standing before the ellipsis.
            if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0)
                out.pop_back();
            out += "\u2026";
            break;
        }
        if (t[i] == '{') {
            auto close = t.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                auto digits = t.substr(i + 1, close - i - 1);
                std::size_t index = 0;
                auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                // "{0}" and "{12}" are placeholders; "{+1}" and "{01}" are not.
                bool canonical = ec == std::errc() && ptr == digits.data() + digits.size() &&
                                 (digits.size() == 1 || digits[0] != '0');
                if (canonical && index < values.size()) {
                    out += values[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out.push_back(t[i]);
        ++i;
    }
    return out;
}

TanuLocalizationStore& TanuLocalizationStore::shared()
{
    static TanuLocalizationStore store;
    return store;
}

TanuLocalizationStore::TanuLocalizationStore(std::vector<fs::path> searchDirectories, bool includeProgramFolders)
    : extraSearchDirectories_(std::move(searchDirectories)), includeProgramFolders_(includeProgramFolders)
{
}

TanuLocalizationStore::~TanuLocalizationStore() = default;

fs::path TanuLocalizationStore::sharedSuiteLocalizationsDirectory()
{
    return platform::paths::applicationSupportDirectory() / "Tanuforge" / "Localizations";
}

fs::path TanuLocalizationStore::customLanguagePacksDirectory()
{
    return sharedSuiteLocalizationsDirectory() / "Custom";
}

// Takes lock_ itself to copy the extra folders, so it must not be called with the lock held.
std::vector<fs::path> TanuLocalizationStore::candidateDirectories() const
{
    std::vector<fs::path> dirs;
    {
        std::lock_guard g(lock_);
        dirs = extraSearchDirectories_;
    }
    dirs.push_back(customLanguagePacksDirectory());
    if (includeProgramFolders_)
        if (auto resources = platform::Bundle::main().existingResourcesDirectory())
            dirs.push_back(*resources / "Localizations");
    dirs.push_back(sharedSuiteLocalizationsDirectory());
    if (includeProgramFolders_)
        if (auto source = TanuSourceResources::directory())
            dirs.push_back(*source / "Localizations");
    return dirs;
}

std::shared_ptr<const TanuLocalizationStore::Catalog>
TanuLocalizationStore::loadCatalogFromDisk(std::string_view code) const
{
    auto dirs = candidateDirectories();
    std::map<std::string, std::string> strings, templates;
    // Later calls overwrite earlier ones, but an empty value never hides a filled one from a
    // folder of lower priority.
    auto mergeInto = [](std::map<std::string, std::string>& target, const std::map<std::string, std::string>& from) {
        for (const auto& [k, v] : from)
            if (!v.empty())
                target[k] = v;
    };
    // Walks from the lowest priority to the highest, so the more important folder writes last. If
    // the shared folder and "Custom" both translate "Open", the one in "Custom" stays, and entries
    // found only in the shared folder survive.
    for (auto dir = dirs.rbegin(); dir != dirs.rend(); ++dir) {
        // At most one file per folder is merged: the compressed one if it is usable, otherwise the
        // plain one.
        for (const std::string& name : {std::string(code) + ".json.lzfse", std::string(code) + ".json"}) {
            auto file = *dir / name;
            std::error_code ec;
            if (!fs::exists(file, ec))
                continue;
            std::string text;
            try {
                text = readPackText(file);
            } catch (const std::exception&) {
                // An unreadable or oversized file is passed over, so one bad pack does not cost
                // the language its other files.
                continue;
            }
            auto forms = TanuLocalizationPack::decodeForms(text);
            // A flat file such as {"Open": "Abrir"} also fits the pack form, but with no strings
            // or templates. Without the check for content it would be taken as an empty pack and
            // its entries lost.
            if (auto& pack = forms.pack; pack && (!pack->strings.empty() || !pack->templates.empty())) {
                mergeInto(strings, pack->strings);
                mergeInto(templates, pack->templates);
                break;
            }
            if (forms.flat) {
                mergeInto(strings, *forms.flat);
                break;
            }
        }
    }
    auto catalog = std::make_shared<Catalog>(std::move(strings), templates);
    if (catalog->empty())
        return std::make_shared<const Catalog>();
    return catalog;
}

std::shared_ptr<const TanuLocalizationStore::Catalog> TanuLocalizationStore::catalog(TanuLanguage language)
{
    std::string tag(language.rawValue());
    {
        std::lock_guard g(lock_);
        if (auto it = loadedCatalogs_.find(tag); it != loadedCatalogs_.end())
            return it->second;
    }
    // The lock is released here because loading calls candidateDirectories, which takes it again,
    // and std::mutex is not recursive. Two threads may therefore load the same language at once;
    // the later result stays in the cache.
    auto loaded = loadCatalogFromDisk(tag);
    std::lock_guard g(lock_);
    // An empty catalog is stored too, so a language without files is not searched for on disk at
    // every text.
    loadedCatalogs_[tag] = loaded;
    return loaded;
}

std::string TanuLocalizationStore::resolve(const std::optional<std::string>& key, std::string_view en,
                                           std::string_view tr, TanuLanguage language)
{
    {
        // Overrides come before the language checks and so also replace English and Turkish texts.
        // The block ends before catalog() is called, which locks again.
        std::lock_guard g(lock_);
        if (!customOverrides_.empty()) {
            if (key)
                if (auto it = customOverrides_.find(*key); it != customOverrides_.end() && !it->second.empty())
                    return it->second;
            if (auto it = customOverrides_.find(std::string(en)); it != customOverrides_.end() && !it->second.empty())
                return it->second;
        }
    }
    if (language == TanuLanguage::en)
        return std::string(en);
    // An empty Turkish text falls back to the English one.
    if (language == TanuLanguage::tr)
        return std::string(tr.empty() ? en : tr);
    if (auto r = catalog(language)->lookup(key, en))
        return *r;
    // Only one step up is taken; the parent's own parent is not asked.
    if (auto parent = language.fallbackParent())
        if (auto r = catalog(*parent)->lookup(key, en))
            return *r;
    return std::string(en);
}

// Reads the catalog ahead of the first text that needs it. English and Turkish are left out
// because resolve answers them from the caller's texts.
void TanuLocalizationStore::preloadIfNeeded(TanuLanguage language)
{
    if (language == TanuLanguage::en || language == TanuLanguage::tr)
        return;
    (void)catalog(language);
}

// A new folder goes to the front and so outranks the ones registered before it; a known folder
// keeps its place. The cache is dropped either way, since cached catalogs reflect the folders as
// they were when loaded.
void TanuLocalizationStore::registerSearchDirectory(const fs::path& directory)
{
    std::lock_guard g(lock_);
    if (std::find(extraSearchDirectories_.begin(), extraSearchDirectories_.end(), directory) ==
        extraSearchDirectories_.end())
        extraSearchDirectories_.insert(extraSearchDirectories_.begin(), directory);
    loadedCatalogs_.clear();
}

void TanuLocalizationStore::loadJSONPack(const fs::path& file)
{
    auto text = readPackText(file);
    std::map<std::string, std::string> overrides;
    auto forms = TanuLocalizationPack::decodeForms(text);
    // The flat form is preferred here, so every member of an all-string object becomes an
    // override, even one named "code". From the pack form only the strings are taken, not the
    // templates.
    if (forms.flat) {
        overrides = std::move(*forms.flat);
    } else if (forms.pack) {
        overrides = std::move(forms.pack->strings);
    } else {
        throw std::runtime_error("The language pack " + file.filename().string() + " is not valid JSON of a pack.");
    }
    // Reading and decoding are finished by now, so a failure above leaves the old overrides in
    // place.
    std::lock_guard g(lock_);
    customOverrides_ = std::move(overrides);
}

void TanuLocalizationStore::clearCustomPack()
{
    std::lock_guard g(lock_);
    customOverrides_.clear();
}

// Lookups already running keep their catalog alive through its shared pointer; the next request
// for each language reads the files again.
void TanuLocalizationStore::reloadCatalogs()
{
    std::lock_guard g(lock_);
    loadedCatalogs_.clear();
}

} // namespace tanu::kit
