#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// The contents of one language pack file.
struct TanuLocalizationPack {
    std::string code;
    std::string nativeName;
    std::string englishName;
    bool isRTL = false;
    std::map<std::string, std::string> strings;
    std::map<std::string, std::string> templates;

    // The pack form: an object whose known members, when present, have their
    // types; other members are ignored. None when the text does not fit.
    static std::optional<TanuLocalizationPack> decodePackForm(std::string_view json);
    // The flat form: an object whose every value is a string. None otherwise.
    static std::optional<std::map<std::string, std::string>> decodeFlatForm(std::string_view json);

    // Both readings of one text, parsed once.
    struct Forms;
    static Forms decodeForms(std::string_view json);

    // The pack form, written compact with sorted keys.
    std::string encode() const;

    friend bool operator==(const TanuLocalizationPack&, const TanuLocalizationPack&) = default;
};

// Each is none when the text does not fit that form (a flat object of
// strings usually fits both).
struct TanuLocalizationPack::Forms {
    std::optional<TanuLocalizationPack> pack;
    std::optional<std::map<std::string, std::string>> flat;
};

} // namespace tanu::kit
