#include "platform/unicode/Regex.h"

#include "IcuText.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace tanu::platform::unicode {

namespace {

// The text as UTF-16 with, for each UTF-16 index, the UTF-8 offset of the
// same position in the (sanitised) UTF-8 form.
struct IndexedText {
    icu::UnicodeString u16;
    std::string utf8;
    std::vector<std::size_t> offsets;

    explicit IndexedText(std::string_view text) : u16(toIcu(text)), utf8(toUtf8(u16))
    {
        offsets.resize(static_cast<std::size_t>(u16.length()) + 1);
        std::size_t pos = 0;
        for (int32_t i = 0; i < u16.length();) {
            UChar32 c = u16.char32At(i);
            int32_t units = U16_LENGTH(c);
            std::size_t bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
            for (int32_t k = 0; k < units; ++k)
                offsets[static_cast<std::size_t>(i + k)] = pos;
            pos += bytes;
            i += units;
        }
        offsets.back() = pos;
    }
    std::size_t at(int32_t i) const { return offsets[static_cast<std::size_t>(i)]; }
};

} // namespace

struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
};

Regex::Regex(std::string_view pattern) : Regex(pattern, Options{}) {}

Regex::Regex(std::string_view pattern, Options options) : impl_(std::make_unique<Impl>())
{
    uint32_t flags = 0;
    if (options.caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options.multiline)
        flags |= UREGEX_MULTILINE;
    if (options.dotAll)
        flags |= UREGEX_DOTALL;
    UErrorCode status = U_ZERO_ERROR;
    UParseError perr;
    impl_->pattern.reset(icu::RegexPattern::compile(toIcu(pattern), flags, perr, status));
    if (U_FAILURE(status) || !impl_->pattern)
        throw RegexError(std::string("invalid regular expression: ") + u_errorName(status));
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::matches(std::string_view text) const
{
    return firstMatch(text).has_value();
}

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const
{
    auto all = allMatches(text); // small inputs only are expected to call this; keep one code path
    if (all.empty())
        return std::nullopt;
    return all.front();
}

std::vector<Regex::Match> Regex::allMatches(std::string_view text) const
{
    IndexedText t(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(t.u16, status));
    std::vector<Match> out;
    if (U_FAILURE(status))
        throw RegexError(u_errorName(status));
    while (m->find(status) && U_SUCCESS(status)) {
        Match match;
        int32_t s = m->start(status), e = m->end(status);
        match.offset = t.at(s);
        match.length = t.at(e) - match.offset;
        match.text = t.utf8.substr(match.offset, match.length);
        for (int32_t g = 1; g <= m->groupCount(); ++g) {
            int32_t gs = m->start(g, status), ge = m->end(g, status);
            if (gs < 0) {
                match.groups.emplace_back(std::nullopt);
                continue;
            }
            Group group;
            group.offset = t.at(gs);
            group.length = t.at(ge) - group.offset;
            group.text = t.utf8.substr(group.offset, group.length);
            match.groups.emplace_back(std::move(group));
        }
        out.push_back(std::move(match));
    }
    if (U_FAILURE(status))
        throw RegexError(u_errorName(status));
    return out;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const
{
    auto input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(impl_->pattern->matcher(input, status));
    if (U_FAILURE(status))
        throw RegexError(u_errorName(status));
    auto result = m->replaceAll(toIcu(replacement), status);
    if (U_FAILURE(status))
        throw RegexError(std::string("replacement failed: ") + u_errorName(status));
    return toUtf8(result);
}

std::string Regex::escapeReplacement(std::string_view literal)
{
    std::string out;
    for (char c : literal) {
        if (c == '$' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

} // namespace tanu::platform::unicode
