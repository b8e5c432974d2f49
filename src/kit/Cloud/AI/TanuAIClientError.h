#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace tanu::kit {

// The one error of every language-model call. Its description is what the
// user sees, in the language the request was made with.
class TanuAIClientError : public std::exception {
  public:
    enum class Case {
        appBudgetExceeded,
        insufficientCredits,
        httpError,
        invalidEndpoint,
        missingAPIKey,
        emptyResponse,
        // The reply body passed the client's size limit (payload: the limit in bytes).
        responseTooLarge,
        // Nobody answered at the provider's address (payload: "host:port", and
        // whether it is this machine, where it means the server is not running).
        providerUnreachable,
    };

    static TanuAIClientError appBudgetExceeded(std::optional<std::string> app, std::optional<std::string> detail)
    {
        return {Case::appBudgetExceeded, 0, {}, std::move(app), std::move(detail)};
    }
    static TanuAIClientError insufficientCredits(std::optional<std::string> detail)
    {
        return {Case::insufficientCredits, 0, {}, std::nullopt, std::move(detail)};
    }
    static TanuAIClientError httpError(int statusCode, std::string message)
    {
        return {Case::httpError, statusCode, std::move(message)};
    }
    static TanuAIClientError invalidEndpoint() { return {Case::invalidEndpoint}; }
    static TanuAIClientError missingAPIKey() { return {Case::missingAPIKey}; }
    static TanuAIClientError emptyResponse() { return {Case::emptyResponse}; }
    static TanuAIClientError responseTooLarge(std::int64_t limitBytes) { return {Case::responseTooLarge, limitBytes}; }
    static TanuAIClientError providerUnreachable(std::string address, bool local)
    {
        return {Case::providerUnreachable, local ? 1 : 0, std::move(address)};
    }

    Case errorCase() const { return case_; }
    // httpError's status code; responseTooLarge's limit; providerUnreachable: 1 for this machine.
    std::int64_t statusCode() const { return number_; }
    // httpError's message; providerUnreachable's address.
    const std::string& message() const { return message_; }
    const std::optional<std::string>& app() const { return app_; }
    const std::optional<std::string>& detail() const { return detail_; }

    std::string localizedDescription(TanuLanguage language) const;
    // In TanuLanguage::current().
    std::string localizedDescription() const;
    std::string errorDescription() const { return localizedDescription(); }
    const char* what() const noexcept override;

    friend bool operator==(const TanuAIClientError& a, const TanuAIClientError& b)
    {
        return a.case_ == b.case_ && a.number_ == b.number_ && a.message_ == b.message_ && a.app_ == b.app_ &&
               a.detail_ == b.detail_;
    }

  private:
    TanuAIClientError(Case c, std::int64_t number = 0, std::string message = {},
                      std::optional<std::string> app = std::nullopt, std::optional<std::string> detail = std::nullopt)
        : case_(c), number_(number), message_(std::move(message)), app_(std::move(app)), detail_(std::move(detail))
    {
    }

    Case case_;
    std::int64_t number_;
    std::string message_;
    std::optional<std::string> app_;
    std::optional<std::string> detail_;
    mutable std::string whatBuffer_;
};

} // namespace tanu::kit
