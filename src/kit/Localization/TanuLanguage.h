#pragma once

#include "platform/json/Json.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::kit {

// One of the 37 interface languages. A value type wrapping the case, so that
// both `TanuLanguage::tr` and `TanuLanguage::current()` read naturally.
class TanuLanguage {
  public:
    enum Value : std::uint8_t {
        ar,
        az,
        bg,
        ca,
        cs,
        da,
        de,
        el,
        en,
        es,
        fa,
        fi,
        fr,
        he,
        hi,
        hr,
        hu,
        id,
        it,
        ja,
        ko,
        ms,
        nb,
        nl,
        pl,
        ptBR,
        ptPT,
        ro,
        ru,
        sk,
        sv,
        th,
        tr,
        uk,
        vi,
        zhHans,
        zhHant,
    };
    static constexpr std::size_t caseCount = 37;

    constexpr TanuLanguage(Value v) : value_(v) {}
    constexpr Value value() const { return value_; }
    constexpr operator Value() const { return value_; }

    // Cases in declaration order.
    static const std::array<TanuLanguage, caseCount>& allCases();
    // All cases sorted by English name with the user's collation, case-insensitively.
    static std::vector<TanuLanguage> sortedCases();

    // The tag ("pt-BR"); also the identifier.
    std::string_view rawValue() const;
    // Exact, case-sensitive tag.
    static std::optional<TanuLanguage> fromRawValue(std::string_view tag);

    std::string_view englishName() const;
    std::string_view nativeName() const;
    std::string displayName() const;
    bool isRTL() const;
    std::string shortCode() const;
    std::optional<TanuLanguage> fallbackParent() const;

    static constexpr const char* defaultsKey = "com.tanuforge.preferredLanguage";
    static constexpr const char* systemPreferenceCode = "system";
    static constexpr const char* languageDidChangeNotification = "com.tanuforge.languageDidChange";

    // The language every text is produced in: the stored preference, read anew.
    static TanuLanguage current();
    static std::string storedPreferenceCode();
    static bool isFollowingSystem();
    static TanuLanguage systemResolved();
    static std::optional<TanuLanguage> match(std::string_view tag);
    static TanuLanguage resolve(const std::vector<std::string>& tags);

    static void setCurrent(TanuLanguage language);
    static void setFollowSystem();
    // setFollowSystem(), then runs body with the stored preference held at "system".
    static void applyFollowSystem(const std::function<void()>& body);

    // Decoding from a stored or sent value: never fails; blanks, "system",
    // non-strings and unknown tags give the system language.
    static TanuLanguage decode(const std::optional<std::string>& value);
    static TanuLanguage fromJson(const platform::Json& value);
    // The coded form: the tag as one string.
    platform::Json toJson() const;

    // The in-process change notification: observers run synchronously on the
    // thread that changed the language, with the new language.
    using ObserverToken = std::uint64_t;
    static ObserverToken addChangeObserver(std::function<void(TanuLanguage)> observer);
    static void removeChangeObserver(ObserverToken token);

  private:
    Value value_;
};

// The choice between an explicit language and following the system.
class TanuLanguageSelection {
  public:
    static TanuLanguageSelection system() { return TanuLanguageSelection(std::nullopt); }
    static TanuLanguageSelection explicitLanguage(TanuLanguage language) { return TanuLanguageSelection(language); }

    static TanuLanguageSelection current();

    bool isSystem() const { return !language_.has_value(); }
    // The explicit language, none for system.
    std::optional<TanuLanguage> explicitValue() const { return language_; }
    TanuLanguage resolvedLanguage() const;

    friend bool operator==(const TanuLanguageSelection&, const TanuLanguageSelection&) = default;

  private:
    explicit TanuLanguageSelection(std::optional<TanuLanguage> language) : language_(language) {}
    std::optional<TanuLanguage> language_;
};

} // namespace tanu::kit

template <> struct std::hash<tanu::kit::TanuLanguage> {
    std::size_t operator()(tanu::kit::TanuLanguage l) const noexcept { return l.value(); }
};

template <> struct std::hash<tanu::kit::TanuLanguageSelection> {
    std::size_t operator()(const tanu::kit::TanuLanguageSelection& s) const noexcept
    {
        if (s.isSystem())
            return 0;
        return std::hash<std::string_view>()(s.explicitValue()->rawValue()) * 31 + 1;
    }
};
