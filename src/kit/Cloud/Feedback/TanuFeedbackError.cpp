/*
 * Builds the feedback errors and words them in English or Turkish. Each factory goes through the
 * one private constructor, and the case decides what the shared number and strings mean when
 * errorDescriptionIn puts them into a sentence.
 */
#include "kit/Cloud/Feedback/TanuFeedbackError.h"

#include "kit/Localization/TanuText.h"

#include <fmt/format.h>

namespace tanu::kit {

// The members are set before the body runs, which matters because errorDescriptionIn reads them.
// The body uses text_ and not text, which has been moved from by then.
TanuFeedbackError::TanuFeedbackError(Case errorCase, int number, std::string text, std::string host)
    : case_(errorCase), number_(number), text_(std::move(text)), host_(std::move(host))
{
    // what() stays English whatever language is current later.
    english_ = errorCase == Case::serverRejected ? text_ : errorDescriptionIn(TanuLanguage::en);
}

TanuFeedbackError TanuFeedbackError::tooManyScreenshots(int max)
{
    // The number ends up in the sentence: a max of 5 reads "You can attach up to 5 screenshots."
    return {Case::tooManyScreenshots, max, {}, {}};
}
TanuFeedbackError TanuFeedbackError::screenshotTooLarge(int maxMB)
{
    return {Case::screenshotTooLarge, maxMB, {}, {}};
}
TanuFeedbackError TanuFeedbackError::serverRejected(std::string message)
{
    return {Case::serverRejected, 0, std::move(message), {}};
}
TanuFeedbackError TanuFeedbackError::networkFailure(std::string host, std::string detail)
{
    // The constructor takes the detail before the host, the reverse of this factory. Both are
    // strings, so a swap would compile and only show in the wording.
    return {Case::networkFailure, 0, std::move(detail), std::move(host)};
}
TanuFeedbackError TanuFeedbackError::invalidEndpoint()
{
    return {Case::invalidEndpoint, 0, {}, {}};
}
TanuFeedbackError TanuFeedbackError::invalidEmail()
{
    return {Case::invalidEmail, 0, {}, {}};
}
TanuFeedbackError TanuFeedbackError::messageTooShort()
{
    return {Case::messageTooShort, 0, {}, {}};
}

std::string TanuFeedbackError::errorDescription() const
{
    return errorDescriptionIn(TanuLanguage::current());
}

std::string TanuFeedbackError::errorDescriptionIn(TanuLanguage language) const
{
    switch (case_) {
    case Case::tooManyScreenshots:
        return tanuText(fmt::format("You can attach up to {} screenshots.", number_),
                        fmt::format("En fazla {} ekran görüntüsü ekleyebilirsiniz.", number_), language);
    case Case::screenshotTooLarge:
        return tanuText(fmt::format("Each screenshot must be smaller than {} MB.", number_),
                        fmt::format("Her ekran görüntüsü en fazla {} MB olabilir.", number_), language);
    case Case::serverRejected:
        // The server's message is passed on unchanged, whatever language was asked for.
        return text_;
    case Case::networkFailure:
        return tanuText(fmt::format("Could not reach {} ({}). You can open the feedback page in your browser instead.",
                                    host_, text_),
                        fmt::format("{} adresine ulaşılamadı ({}). Dilerseniz tarayıcıdan göndermeyi deneyebilirsiniz.",
                                    host_, text_),
                        language);
    case Case::invalidEndpoint:
        return tanuText("Feedback server address could not be resolved.", "Geri bildirim sunucu adresi çözümlenemedi.",
                        language);
    case Case::invalidEmail:
        return tanuText("Please enter a valid email address.", "Lütfen geçerli bir e-posta adresi girin.", language);
    case Case::messageTooShort:
        // The 10 is written into both texts and has to be kept in step with the minimum that
        // TanuFeedbackService::submit checks.
        return tanuText("Please write a bit more detail (at least 10 characters).",
                        "Lütfen en az 10 karakterlik kısa bir açıklama yazın.", language);
    }
    return {};
}

} // namespace tanu::kit
