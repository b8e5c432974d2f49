#pragma once

#include <stdexcept>
#include <string>

namespace tanu::kit {

// An error of the image analyses, with its error domain and code.
class TanuVisionError : public std::runtime_error {
  public:
    TanuVisionError(std::string domain, int code, const std::string& description)
        : std::runtime_error(description), domain_(std::move(domain)), code_(code)
    {
    }

    // No feature print could be computed for the image.
    static TanuVisionError noFeaturePrint()
    {
        return {"TanuVisionServices", 1, "Could not compute image feature print."};
    }

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }
    std::string localizedDescription() const { return what(); }

  private:
    std::string domain_;
    int code_ = 0;
};

} // namespace tanu::kit
