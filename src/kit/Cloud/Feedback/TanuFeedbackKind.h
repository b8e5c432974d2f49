#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::kit {

// What a feedback note is about. The raw value is the wire value.
enum class TanuFeedbackKind { bug, feature, newApp, general };

inline constexpr std::array<TanuFeedbackKind, 4> allTanuFeedbackKinds{
    TanuFeedbackKind::bug, TanuFeedbackKind::feature, TanuFeedbackKind::newApp, TanuFeedbackKind::general};

// "bug", "feature", "new_app", "general".
std::string_view rawValue(TanuFeedbackKind kind);
// Exactly one of the four raw values, case-sensitive.
std::optional<TanuFeedbackKind> tanuFeedbackKindFromRawValue(std::string_view text);
// "Bug Report" / "Hata Bildirimi" and so on, in the given language.
std::string title(TanuFeedbackKind kind, TanuLanguage language);
// The symbol name of the kind's icon ("ladybug.fill" …).
std::string_view symbolName(TanuFeedbackKind kind);

} // namespace tanu::kit
