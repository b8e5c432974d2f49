#pragma once

#include "kit/Cloud/Account/TanuDistributionChannel.h"
#include "kit/Localization/TanuLanguage.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace tanu::kit {

// The one error of the account code: thrown by the gateway client and the
// sign-in flows. Its description is the text the user sees, in English or
// Turkish and in the distribution channel's wording.
class TanuCreditsError : public std::exception {
  public:
    enum class Case {
        insufficientCredits,
        serverError,
        signInFailed,
        invalidGatewayURL,
        notSignedIn,
        unauthorized,
        signInTimedOut,
        signInCancelled,
    };

    static TanuCreditsError insufficientCredits(std::optional<std::int64_t> availableMicros);
    // Status 0 when there was no HTTP answer, 400 for a local argument check.
    static TanuCreditsError serverError(int status, std::string message);
    static TanuCreditsError signInFailed(std::string message);
    static TanuCreditsError invalidGatewayURL() { return TanuCreditsError(Case::invalidGatewayURL); }
    static TanuCreditsError notSignedIn() { return TanuCreditsError(Case::notSignedIn); }
    static TanuCreditsError unauthorized() { return TanuCreditsError(Case::unauthorized); }
    static TanuCreditsError signInTimedOut() { return TanuCreditsError(Case::signInTimedOut); }
    static TanuCreditsError signInCancelled() { return TanuCreditsError(Case::signInCancelled); }

    Case errorCase() const { return case_; }
    std::optional<std::int64_t> availableMicros() const { return availableMicros_; }
    int status() const { return status_; }
    const std::string& message() const { return message_; }

    // The text in the current interface language and distribution channel,
    // chosen anew on every read. serverError and signInFailed read the same
    // in every language.
    std::string errorDescription() const;
    std::string errorDescription(TanuLanguage language, TanuDistributionChannel channel) const;
    std::string localizedDescription() const { return errorDescription(); }
    // The description in the language of the moment the error was made.
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const TanuCreditsError& a, const TanuCreditsError& b)
    {
        return a.case_ == b.case_ && a.availableMicros_ == b.availableMicros_ && a.status_ == b.status_ &&
               a.message_ == b.message_;
    }

  private:
    explicit TanuCreditsError(Case errorCase, std::optional<std::int64_t> availableMicros = std::nullopt,
                              int status = 0, std::string message = {});

    Case case_;
    std::optional<std::int64_t> availableMicros_;
    int status_ = 0;
    std::string message_;
    std::string description_;
};

} // namespace tanu::kit
