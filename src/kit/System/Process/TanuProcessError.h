#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tanu::kit {

// The runner's own failure (cancelled) and the vocabulary its callers use
// for a missing program and a failed one.
class TanuProcessError : public std::runtime_error {
  public:
    enum class Case { binaryNotFound, nonZeroExit, cancelled };

    static TanuProcessError binaryNotFound(std::string name);
    static TanuProcessError nonZeroExit(std::int32_t code, std::string stderrText);
    static TanuProcessError cancelled();

    Case errorCase() const { return case_; }
    const std::string& name() const { return text_; }       // binaryNotFound
    const std::string& stderrText() const { return text_; } // nonZeroExit
    std::int32_t code() const { return code_; }             // nonZeroExit

    // In the current interface language.
    std::string localizedDescription() const;

  private:
    TanuProcessError(Case errorCase, std::string text, std::int32_t code);
    Case case_;
    std::string text_;
    std::int32_t code_;
};

} // namespace tanu::kit
