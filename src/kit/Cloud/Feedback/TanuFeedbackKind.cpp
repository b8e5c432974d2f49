/*
 * Maps a feedback kind to its wire value, its title and its icon name. The way back from a wire
 * value searches allTanuFeedbackKinds, so a new kind needs an entry in that array as well as a
 * case in each switch.
 */
#include "kit/Cloud/Feedback/TanuFeedbackKind.h"

#include "kit/Utilities/TanuRawValue.h"

#include "kit/Localization/TanuText.h"

namespace tanu::kit {

std::string_view rawValue(TanuFeedbackKind kind)
{
    switch (kind) {
    case TanuFeedbackKind::bug:
        return "bug";
    case TanuFeedbackKind::feature:
        return "feature";
    case TanuFeedbackKind::newApp:
        // The wire value differs from the enumerator's name, and TanuFeedbackService::formFields
        // repeats this literal as the program slug.
        return "new_app";
    case TanuFeedbackKind::general:
        return "general";
    }
    // A value outside the enumerators still gives a usable type; an empty one would be dropped
    // from the upload form.
    return "general";
}

std::optional<TanuFeedbackKind> tanuFeedbackKindFromRawValue(std::string_view text)
{
    return caseWithRawValue(allTanuFeedbackKinds, text);
}

std::string title(TanuFeedbackKind kind, TanuLanguage language)
{
    switch (kind) {
    case TanuFeedbackKind::bug:
        return tanuText("Bug Report", "Hata Bildirimi", language);
    case TanuFeedbackKind::feature:
        return tanuText("Feature & Improvement", "Özellik & İyileştirme", language);
    case TanuFeedbackKind::newApp:
        return tanuText("New App Idea", "Yeni Program Fikri", language);
    case TanuFeedbackKind::general:
        return tanuText("General Feedback", "Genel Görüş", language);
    }
    return {};
}

std::string_view symbolName(TanuFeedbackKind kind)
{
    switch (kind) {
    case TanuFeedbackKind::bug:
        return "ladybug.fill";
    case TanuFeedbackKind::feature:
        return "sparkles";
    case TanuFeedbackKind::newApp:
        return "lightbulb.fill";
    case TanuFeedbackKind::general:
        return "bubble.left.and.bubble.right.fill";
    }
    return "sparkles";
}

} // namespace tanu::kit
