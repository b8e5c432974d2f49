#pragma once

#include <stdexcept>
#include <string>

namespace tanu::kit {

// A coded agent record that cannot be read: the case, where it happened (the
// coding path, keys and list indexes joined by "."), and what was wrong.
class TanuAgentCodingError : public std::runtime_error {
  public:
    enum class Case { typeMismatch, keyNotFound, dataCorrupted };

    TanuAgentCodingError(Case errorCase, std::string codingPath, std::string description)
        : std::runtime_error(description), case_(errorCase), path_(std::move(codingPath)),
          description_(std::move(description))
    {
    }
    Case errorCase() const { return case_; }
    const std::string& codingPath() const { return path_; }
    const std::string& description() const { return description_; }
    std::string localizedDescription() const { return description_; }

  private:
    Case case_;
    std::string path_;
    std::string description_;
};

} // namespace tanu::kit
