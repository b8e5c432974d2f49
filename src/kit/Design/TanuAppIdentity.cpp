/*
 * Maps each product of the suite to its text name and back, and works out which product the
 * running program is. The enum value doubles as the index into the table of raw values, so that
 * table and the enum must stay in the same order. Loose names go through resolve(), which reduces
 * them to a plain key and tries the aliases and then the exact raw values. current() feeds it the
 * bundle's names one by one and ends with the executable's name.
 */
#include "kit/Design/TanuAppIdentity.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Design/TanuRawValueCoding.h"
#include "platform/bundle/Bundle.h"
#include "platform/unicode/Unicode.h"

#include <string>
#include <utility>

namespace tanu::kit {

namespace {

// Indexed by the enum value: tanuPDF is 42, and the entry at index 42 is "tanupdf". A product
// inserted in the enum needs its string at the same place here, or every later product takes its
// neighbour's name. Too few strings still compile and leave empty names at the end.
constexpr std::array<std::string_view, TanuAppIdentity::count> rawValues{
    "tanutask",      "noteweave",     "ledgerly",       "paperwing",      "inkhaven",       "mindloom",
    "tanufocus",     "tanucalendar",  "tanumail",       "tanucontacts",   "tanusheets",     "tanuslides",
    "tanuwrite",     "tanumindmap",   "tanukanban",     "tanutimetrack",  "tanuhabits",     "tanujournal",
    "tanuclipboard", "tanusnippets",  "tanulauncher",   "tanutranslate",  "tanudictionary", "tanuflashcards",
    "tanuinvoice",   "tanubudget",    "tanuforms",      "tanuwhiteboard", "tanuoutline",    "tanureminders",
    "tanucalc",      "tanuclock",     "tanuweather",    "tanumeet",       "tanuchat",       "tanumusic",
    "tanumixer",     "tanupodcast",   "tanuscreencast", "tanuphotos",     "tanuvideo",      "tanucamera",
    "tanupdf",       "tanudraw",      "tanupalette",    "tanufonts",      "tanuicons",      "tanuradio",
    "tanuvoice",     "tanureader",    "tanuanimate",    "tanusubtitles",  "tanukill",       "tanupulse",
    "tanumemory",    "tanudisk",      "tanuclean",      "tanubattery",    "tanunet",        "quillscope",
    "tanudisplay",   "tanuvpn",       "tanufirewall",   "tanuwifi",       "tanuguard",      "tanubackup",
    "tanusync",      "tanucloud",     "tanuterminal",   "tanuserver",     "tanuports",      "tanudns",
    "tanukeys",      "tanuprivacy",   "tanuupdate",     "tanulogs",       "tanuthermal",    "tanufan",
    "tanuusb",       "tanubluetooth", "tanuprinter",    "tanuarchive",    "tanuvault",      "tanuspeed",
    "tanumesh",      "tanugit",       "tanucontainers", "tanuhotkeys",    "tanuwindows",    "tanusearch",
    "tanuuninstall",
};

struct Alias {
    // Must be lower case with letters and digits only, since resolve() compares it with a key
    // already reduced to that form.
    std::string_view key;
    TanuAppIdentity::Case identity;
};

// Older or shorter names; none of them is another product's raw value.
constexpr std::array<Alias, 5> aliases{{
    {"duvaduzoviz", TanuAppIdentity::quillscope},
    {"tanutodo", TanuAppIdentity::tanuTask},
    {"tanutasks", TanuAppIdentity::tanuTask},
    {"tanunotes", TanuAppIdentity::noteWeave},
    {"tanupomodoro", TanuAppIdentity::tanuFocus},
}};

// Searches backwards and skips empty pieces: for "com.app.." the end moves from 9 to 8 to 7, then
// the dot at 3 gives "app". A name without dots is returned whole, as is one made of dots alone.
std::string_view lastNonEmptyPiece(std::string_view name)
{
    size_t end = name.size();
    while (end > 0) {
        size_t dot = name.rfind('.', end - 1);
        size_t start = dot == std::string_view::npos ? 0 : dot + 1;
        if (start < end)
            return name.substr(start, end - start);
        if (dot == std::string_view::npos)
            break;
        end = dot;
    }
    return name;
}

} // namespace

std::string_view TanuAppIdentity::rawValue() const
{
    return rawValues[value_];
}

const std::array<TanuAppIdentity, TanuAppIdentity::count>& TanuAppIdentity::allCases()
{
    // Builds the cases by casting 0 to count - 1, which works because the enum has no explicit
    // values or gaps. `count` has to grow with the enum, or the new last case is left out here.
    static const auto all = []<size_t... I>(std::index_sequence<I...>)
    {
        return std::array<TanuAppIdentity, count>{static_cast<Case>(I)...};
    }
    (std::make_index_sequence<count>());
    return all;
}

std::optional<TanuAppIdentity> TanuAppIdentity::fromRawValue(std::string_view raw)
{
    return caseWithRawValue(allCases(), raw);
}

platform::Json TanuAppIdentity::toJson() const
{
    return rawValue();
}

TanuAppIdentity TanuAppIdentity::fromJson(const platform::Json& json)
{
    return decodeRawValue<TanuAppIdentity>(json, fromRawValue, "TanuAppIdentity");
}

std::optional<TanuAppIdentity> TanuAppIdentity::resolve(std::string_view name)
{
    namespace unicode = platform::unicode;
    // The piece is split off first because the filter would remove the dots that separate it.
    // "Tanu To-Do" becomes "tanutodo", which the aliases turn into tanuTask.
    const std::string key = unicode::alphanumericsOnly(unicode::lowercased(lastNonEmptyPiece(name)));
    for (const auto& alias : aliases)
        if (alias.key == key)
            return alias.identity;
    return fromRawValue(key);
}

std::optional<TanuAppIdentity> TanuAppIdentity::current()
{
    const auto bundle = platform::Bundle::main();
    // A value that is there but names no product doesn't end the search; the next key is tried.
    for (const char* key : {"CFBundleIdentifier", "CFBundleDisplayName", "CFBundleName"})
        if (const auto value = bundle.infoString(key))
            if (const auto app = resolve(*value))
                return app;
    return resolve(platform::executablePath().filename().string());
}

} // namespace tanu::kit
