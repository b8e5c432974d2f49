/*
 * Checks the text an account error shows to the user. The error holds its kind and any details,
 * and the text is chosen when it is asked for, from a language and a distribution channel. The
 * first test passes both in; the second leaves them out, so the process-wide language decides.
 */
#include "kit/Cloud/Account/TanuCreditsError.h"

#include <gtest/gtest.h>

using namespace tanu::kit;
using C = TanuDistributionChannel;

TEST(TanuCreditsErrorTest, TextsByLanguageAndChannel)
{
    struct Case {
        TanuCreditsError error;
        TanuLanguage language;
        TanuDistributionChannel channel;
        const char* text;
    };
    // The App Store texts leave out the web address that the other channels show. Server errors
    // read the same in each language tried here, even with an empty body, and a failed sign-in
    // shows its detail untranslated. The 12 given to insufficientCredits does not appear in its
    // text.
    const Case cases[] = {
        {TanuCreditsError::notSignedIn(), TanuLanguage::en, C::directWeb,
         "Connect your tanuforge.com account first to use Tanuforge Credits."},
        {TanuCreditsError::notSignedIn(), TanuLanguage::tr, C::appStore,
         "Tanuforge Kredisi kullanmak için önce Tanuforge hesabınızı bağlayın."},
        {TanuCreditsError::unauthorized(), TanuLanguage::tr, C::googlePlay,
         "Tanuforge oturumunuzun süresi doldu. Lütfen tanuforge.com hesabınızı yeniden bağlayın."},
        {TanuCreditsError::unauthorized(), TanuLanguage::en, C::appStore,
         "Your Tanuforge session expired. Please sign in again."},
        {TanuCreditsError::insufficientCredits(12), TanuLanguage::en, C::directWeb,
         "Insufficient Tanuforge Credits. Top up at tanuforge.com or switch to your own API key / local Ollama."},
        {TanuCreditsError::serverError(0, "No HTTP response"), TanuLanguage::tr, C::directWeb,
         "HTTP 0: No HTTP response"},
        {TanuCreditsError::serverError(502, ""), TanuLanguage::de, C::directWeb, "HTTP 502: "},
        {TanuCreditsError::signInFailed("access_denied"), TanuLanguage::tr, C::directWeb, "access_denied"},
        {TanuCreditsError::invalidGatewayURL(), TanuLanguage::tr, C::directWeb, "Geçersiz Tanuforge API geçit adresi."},
        {TanuCreditsError::signInTimedOut(), TanuLanguage::en, C::directWeb,
         "Browser sign-in timed out. Please try connecting again."},
        {TanuCreditsError::signInCancelled(), TanuLanguage::tr, C::directWeb, "Hesap bağlantısı iptal edildi."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.errorDescription(c.language, c.channel), c.text);
}

TEST(TanuCreditsErrorTest, DescriptionFollowsTheCurrentLanguage)
{
    // The language is switched between two fresh errors, then left at English for the tests that
    // follow.
    TanuLanguage::setCurrent(TanuLanguage::tr);
    EXPECT_EQ(TanuCreditsError::signInCancelled().localizedDescription(), "Hesap bağlantısı iptal edildi.");
    TanuLanguage::setCurrent(TanuLanguage::en);
    EXPECT_EQ(TanuCreditsError::signInCancelled().localizedDescription(), "Sign-in was cancelled.");
    // what() gives the same readable text, so a plain handler for standard exceptions can log it.
    EXPECT_STREQ(TanuCreditsError::serverError(500, "boom").what(), "HTTP 500: boom");
}
