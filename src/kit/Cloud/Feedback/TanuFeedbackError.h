#pragma once

#include "kit/Localization/TanuLanguage.h"

#include <exception>
#include <string>

namespace tanu::kit {

// Why a feedback upload was refused or failed. The description is chosen in
// the current interface language each time it is read.
class TanuFeedbackError : public std::exception {
  public:
    enum class Case {
        tooManyScreenshots,
        screenshotTooLarge,
        serverRejected,
        networkFailure,
        invalidEndpoint,
        invalidEmail,
        messageTooShort
    };

    static TanuFeedbackError tooManyScreenshots(int max);
    static TanuFeedbackError screenshotTooLarge(int maxMB);
    static TanuFeedbackError serverRejected(std::string message);
    // The host the upload went to, and what went wrong on the way.
    static TanuFeedbackError networkFailure(std::string host, std::string detail);
    static TanuFeedbackError invalidEndpoint();
    static TanuFeedbackError invalidEmail();
    static TanuFeedbackError messageTooShort();

    Case errorCase() const { return case_; }
    // max or maxMB.
    int number() const { return number_; }
    // The server's message or the network detail.
    const std::string& text() const { return text_; }
    const std::string& host() const { return host_; }

    std::string errorDescription() const;
    std::string errorDescriptionIn(TanuLanguage language) const;
    std::string localizedDescription() const { return errorDescription(); }
    // The English description, fixed when the error was made.
    const char* what() const noexcept override { return english_.c_str(); }

    friend bool operator==(const TanuFeedbackError& a, const TanuFeedbackError& b)
    {
        return a.case_ == b.case_ && a.number_ == b.number_ && a.text_ == b.text_ && a.host_ == b.host_;
    }

  private:
    TanuFeedbackError(Case errorCase, int number, std::string text, std::string host);

    Case case_;
    int number_ = 0;
    std::string text_;
    std::string host_;
    std::string english_;
};

} // namespace tanu::kit
