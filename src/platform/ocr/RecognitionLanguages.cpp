/*
 * Maps requested language tags to the recognizer's data names and keeps those that have a data
 * file on disk. Resolving lists the data folder once, then converts each tag and looks its code up
 * in that list. Conversion alone does not touch the disk, so a code it returns may still have no
 * data; only the resolving step finds that out.
 */
#include "platform/ocr/RecognitionLanguages.h"

#include "platform/unicode/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace tanu::platform {

namespace {

// ISO 639-1 codes (and a few script subtags) to the recognizer's data names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> languageCodes{{
    {"ar", "ara"}, {"bg", "bul"}, {"ca", "cat"}, {"cs", "ces"}, {"da", "dan"}, {"de", "deu"}, {"el", "ell"},
    {"en", "eng"}, {"es", "spa"}, {"et", "est"}, {"fa", "fas"}, {"fi", "fin"}, {"fr", "fra"}, {"he", "heb"},
    {"hi", "hin"}, {"hr", "hrv"}, {"hu", "hun"}, {"id", "ind"}, {"it", "ita"}, {"ja", "jpn"}, {"ko", "kor"},
    {"lt", "lit"}, {"lv", "lav"}, {"ms", "msa"}, {"nb", "nor"}, {"nl", "nld"}, {"nn", "nor"}, {"no", "nor"},
    {"pl", "pol"}, {"pt", "por"}, {"ro", "ron"}, {"ru", "rus"}, {"sk", "slk"}, {"sl", "slv"}, {"sq", "sqi"},
    {"sr", "srp"}, {"sv", "swe"}, {"th", "tha"}, {"tr", "tur"}, {"uk", "ukr"}, {"vi", "vie"}, {"az", "aze"},
    {"is", "isl"}, {"ga", "gle"},
}};

// Lower-cases each part, so "zh-Hant_TW" gives "zh", "hant", "tw". The last part is pushed
// unconditionally, so the result has at least one element even for an empty tag, and callers may
// use front().
std::vector<std::string> splitTag(std::string_view tag)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : tag) {
        if (c == '-' || c == '_') {
            parts.push_back(unicode::asciiLowercased(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(unicode::asciiLowercased(current));
    return parts;
}

bool isRecognizerCode(std::string_view text)
{
    // Three or more letters before any "_" ("eng", "chi_sim"; not "en_gb").
    if (text.substr(0, text.find('_')).size() < 3)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

} // namespace

std::filesystem::path recognitionDataDirectory()
{
    std::error_code ec;
    // The error_code overload makes a failed check count as "not a folder" instead of throwing.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX");
        prefix && *prefix && std::filesystem::is_directory(prefix, ec))
        return prefix;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

std::vector<std::string> installedRecognitionLanguages()
{
    std::vector<std::string> codes;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(recognitionDataDirectory(), ec)) {
        const auto& path = entry.path();
        // "osd" holds orientation and script detection data, not a language.
        if (path.extension() == ".traineddata" && path.stem() != "osd")
            codes.push_back(path.stem().string());
    }
    // Directory order is unspecified, and resolveRecognitionLanguages does a binary search on this
    // list.
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::optional<std::string> recognitionLanguageCode(std::string_view tag)
{
    // A recognizer code is taken as written ("eng", "chi_sim"); language tags
    // have two-letter primary subtags.
    if (std::string lower = unicode::asciiLowercased(tag); isRecognizerCode(lower))
        return lower;
    auto parts = splitTag(tag);
    const std::string& language = parts.front();
    if (language == "zh" || language == "yue") {
        // Traditional script when named, or implied by the region.
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
                return "chi_tra";
        return "chi_sim";
    }
    // Only the primary subtag is compared, so "pt-BR" and "pt-PT" both give "por".
    for (const auto& [iso, code] : languageCodes)
        if (language == iso)
            return std::string(code);
    return std::nullopt;
}

ResolvedRecognitionLanguages resolveRecognitionLanguages(const std::vector<std::string>& tags)
{
    const auto installed = installedRecognitionLanguages();
    ResolvedRecognitionLanguages resolved;
    for (const auto& tag : tags) {
        auto code = recognitionLanguageCode(tag);
        if (!code || !std::binary_search(installed.begin(), installed.end(), *code)) {
            resolved.dropped.push_back(tag);
            continue;
        }
        // Different tags can share a code: "en-US" and "en-GB" both give "eng". The repeat is
        // skipped without being reported as dropped, and the first position is kept as the
        // preference.
        if (std::find(resolved.codes.begin(), resolved.codes.end(), *code) == resolved.codes.end())
            resolved.codes.push_back(*code);
    }
    return resolved;
}

} // namespace tanu::platform
