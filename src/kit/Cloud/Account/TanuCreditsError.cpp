/*
 * Builds account errors and turns each one into the sentence shown to the user. The factories fix
 * the case and its payload through one private constructor, which also renders a description and
 * keeps it for what(). Later reads of errorDescription() render again from the stored case, status
 * and message, so they can differ from what() once the language or channel has changed.
 */
#include "kit/Cloud/Account/TanuCreditsError.h"

#include "kit/Cloud/Account/TanuCreditsAccountManager.h"
#include "kit/Localization/TanuText.h"

#include <fmt/format.h>

namespace tanu::kit {

TanuCreditsError::TanuCreditsError(Case errorCase, std::optional<std::int64_t> availableMicros, int status,
                                   std::string message)
    : case_(errorCase), availableMicros_(availableMicros), status_(status), message_(std::move(message))
{
    // Runs in the body because errorDescription() reads case_, status_ and message_, which must be
    // set first. Rendering here lets the noexcept what() hand out a stored string without building
    // one.
    description_ = errorDescription();
}

TanuCreditsError TanuCreditsError::insufficientCredits(std::optional<std::int64_t> availableMicros)
{
    // The amount is kept for callers to read and compare; the text below doesn't quote it.
    return TanuCreditsError(Case::insufficientCredits, availableMicros);
}

TanuCreditsError TanuCreditsError::serverError(int status, std::string message)
{
    return TanuCreditsError(Case::serverError, std::nullopt, status, std::move(message));
}

TanuCreditsError TanuCreditsError::signInFailed(std::string message)
{
    return TanuCreditsError(Case::signInFailed, std::nullopt, 0, std::move(message));
}

std::string TanuCreditsError::errorDescription() const
{
    return errorDescription(TanuLanguage::current(), TanuDistributionChannel::current());
}

std::string TanuCreditsError::errorDescription(TanuLanguage language, TanuDistributionChannel channel) const
{
    const std::string host = TanuCreditsAccountManager::portalHost();
    const bool store = channel == TanuDistributionChannel::appStore;
    switch (case_) {
    case Case::insufficientCredits:
        return tanuText(
            "Insufficient Tanuforge Credits. Top up at " + host + " or switch to your own API key / local Ollama.",
            "Tanuforge Krediniz yetersiz. " + host +
                " üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz.",
            language);
    case Case::serverError:
        // Not translated: status 400 with message "bad app" gives "HTTP 400: bad app" in both
        // languages.
        return fmt::format("HTTP {}: {}", status_, message_);
    case Case::signInFailed:
        return message_;
    case Case::invalidGatewayURL:
        return tanuText("Invalid Tanuforge API gateway URL.", "Geçersiz Tanuforge API geçit adresi.", language);
    case Case::notSignedIn:
        // The app store wording speaks of the Tanuforge account without naming the portal host;
        // other channels name it.
        if (store)
            return tanuText("Connect your Tanuforge account first to use Tanuforge Credits.",
                            "Tanuforge Kredisi kullanmak için önce Tanuforge hesabınızı bağlayın.", language);
        return tanuText("Connect your " + host + " account first to use Tanuforge Credits.",
                        "Tanuforge Kredisi kullanmak için önce " + host + " hesabınızı bağlayın.", language);
    case Case::unauthorized:
        if (store)
            return tanuText("Your Tanuforge session expired. Please sign in again.",
                            "Tanuforge oturumunuzun süresi doldu. Lütfen yeniden oturum açın.", language);
        return tanuText("Your Tanuforge session expired. Please reconnect your " + host + " account.",
                        "Tanuforge oturumunuzun süresi doldu. Lütfen " + host + " hesabınızı yeniden bağlayın.",
                        language);
    case Case::signInTimedOut:
        return tanuText("Browser sign-in timed out. Please try connecting again.",
                        "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden bağlanmayı deneyin.", language);
    case Case::signInCancelled:
        return tanuText("Sign-in was cancelled.", "Hesap bağlantısı iptal edildi.", language);
    }
    // Reached only when no case above matches, so a new Case without its own branch would show an
    // empty description.
    return {};
}

} // namespace tanu::kit
