#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

// The folder holding the recognizer's language data (*.traineddata):
// $TESSDATA_PREFIX when it names a folder, else the Debian location.
std::filesystem::path recognitionDataDirectory();

// Language codes with installed data, sorted ("deu", "eng", ...).
std::vector<std::string> installedRecognitionLanguages();

// The recognizer's code for a language tag: "tr-TR" → "tur", "en-US" →
// "eng", "zh-Hant" → "chi_tra". A tag that already is a recognizer code
// ("eng", "chi_sim") is returned as it is. None for an unknown language.
std::optional<std::string> recognitionLanguageCode(std::string_view tag);

// Requested tags resolved against the installed data, in order of
// preference, each code once. A tag whose language is unknown or has no
// installed data is dropped (and named in `dropped`).
struct ResolvedRecognitionLanguages {
    std::vector<std::string> codes;
    std::vector<std::string> dropped;
};
ResolvedRecognitionLanguages resolveRecognitionLanguages(const std::vector<std::string>& tags);

} // namespace tanu::platform
