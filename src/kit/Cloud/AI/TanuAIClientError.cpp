/*
 * Turns a stored error case and its payload into the text shown to the user. The case decides how
 * the shared number and message fields are read: as a status code, a byte limit, or a local flag
 * with an address. Most sentences are built in English and Turkish first, and tanuText then picks
 * one by language. what() takes the same path through the overload that uses the current language.
 */
#include "kit/Cloud/AI/TanuAIClientError.h"

#include "kit/Cloud/AI/TanuAIProvider.h"
#include "kit/Localization/TanuText.h"
#include "platform/unicode/Unicode.h"

#include <fmt/format.h>

namespace tanu::kit {

namespace {

// " (detail)" for a detail that is not blank.
std::string detailSuffix(const std::optional<std::string>& detail)
{
    // An absent detail and a blank one both give an empty string, so callers can append the result
    // without a check. For example, "  daily cap " becomes " (daily cap)".
    if (!detail)
        return {};
    auto trimmed = platform::unicode::trimmed(*detail);
    return trimmed.empty() ? std::string() : " (" + trimmed + ")";
}

} // namespace

std::string TanuAIClientError::localizedDescription(TanuLanguage language) const
{
    const std::string host = portalHost();
    switch (case_) {
    case Case::appBudgetExceeded: {
        // A missing name and one of only spaces both end up empty here and share the "This app"
        // wording; any other name opens the sentence, so it has to be trimmed.
        auto app = app_ ? platform::unicode::trimmed(*app_) : std::string();
        std::string en, tr;
        if (app.empty()) {
            en = "This app reached its Tanuforge credit spending limit. Increase or remove the limit from the "
                 "Credits menu or " +
                 host + "/en/usage, or switch to your own API key / local Ollama.";
            tr = "Bu uygulama için belirlediğiniz Tanuforge kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi "
                 "menüsünden veya " +
                 host +
                 "/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
                 "geçebilirsiniz.";
        } else {
            en = app +
                 " reached its Tanuforge credit spending limit. Increase or remove the limit from the Credits "
                 "menu or " +
                 host + "/en/usage, or switch to your own API key / local Ollama.";
            tr = app +
                 " için belirlediğiniz Tanuforge kredi harcama limitine ulaşıldı. Üst çubuktaki Kredi "
                 "menüsünden veya " +
                 host +
                 "/kullanim sayfasından limiti artırabilir ya da kendi API anahtarınıza / yerel Ollama'ya "
                 "geçebilirsiniz.";
        }
        // The detail is joined on after the language is chosen, so it appears as received,
        // untranslated, behind either sentence.
        return tanuText(en, tr, language) + detailSuffix(detail_);
    }
    case Case::insufficientCredits:
        return tanuText("Insufficient Tanuforge Credits. Top up at " + host +
                            "/en/credits or switch to your own API key / local Ollama.",
                        "Tanuforge Krediniz yetersiz. " + host +
                            "/kredi üzerinden kredi yükleyebilir veya kendi API anahtarınıza / yerel Ollama'ya "
                            "geçebilirsiniz.",
                        language) +
               detailSuffix(detail_);
    case Case::httpError:
        // This text ignores the language: 503 with the message "Busy" reads "HTTP 503: Busy"
        // everywhere.
        return fmt::format("HTTP {}: {}", number_, message_);
    case Case::invalidEndpoint:
        return tanuText("Invalid AI endpoint URL.", "Geçersiz AI uç noktası adresi.", language);
    case Case::missingAPIKey:
        return tanuText("API key or Tanuforge credit token is required for this provider.",
                        "Bu sağlayıcı için API anahtarı veya Tanuforge kredi jetonu gereklidir.", language);
    case Case::emptyResponse:
        return tanuText("Provider returned an empty response.", "Sağlayıcı boş yanıt döndürdü.", language);
    case Case::responseTooLarge: {
        // Integer division drops any fraction: 8388608 bytes gives 8, while a limit below 1048576
        // would read as 0 MB.
        auto mb = fmt::format("{}", number_ / (1024 * 1024));
        return tanuText("Provider response is larger than " + mb + " MB and was not read.",
                        "Sağlayıcı yanıtı " + mb + " MB'tan büyük olduğu için okunmadı.", language);
    }
    case Case::providerUnreachable:
        // Here the number is a flag, not a count: providerUnreachable stores 1 for this machine
        // and 0 for any other address.
        if (number_ != 0)
            return tanuText("Could not reach your local AI server (Ollama / LM Studio) at " + message_ +
                                ": it is not running. Start it or switch to Tanuforge Credits in AI Settings.",
                            message_ +
                                " adresindeki yerel AI motoruna (Ollama / LM Studio) ulaşılamadı: çalışmıyor. "
                                "Uygulamanın açık olduğundan emin olun veya AI Ayarları'ndan Tanuforge Kredisi seçin.",
                            language);
        return tanuText("Could not reach the AI provider at " + message_ + ". Check your internet connection.",
                        message_ + " adresindeki AI sağlayıcısına ulaşılamadı. İnternet bağlantınızı kontrol edin.",
                        language);
    }
    // Every enumerator returns inside the switch, so only a value outside the enum gets here.
    return {};
}

std::string TanuAIClientError::localizedDescription() const
{
    return localizedDescription(TanuLanguage::current());
}

const char* TanuAIClientError::what() const noexcept
{
    // Building the text allocates and can throw, and an exception leaving a noexcept function ends
    // the program; the literal below needs no allocation.
    try {
        // The caller gets a bare pointer, so the text must outlive this call. It stays valid until
        // what() runs again on this object or the object is destroyed.
        whatBuffer_ = localizedDescription();
    } catch (...) {
        return "TanuAIClientError";
    }
    return whatBuffer_.c_str();
}

} // namespace tanu::kit
