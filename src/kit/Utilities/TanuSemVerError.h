/*
 * An exception that carries a case together with the values behind it, so that a caller can branch
 * on errorCase() or show the message. Instances start from the four static factories, since the
 * constructor is private. localizedDescription() builds the text anew, while what() returns the
 * stored copy.
 */
#pragma once

#include "kit/Utilities/TanuVersionBumpKind.h"

#include <exception>
#include <string>

namespace tanu::kit {

// Why a version text or a version step was refused. The texts are English only.
class TanuSemVerError : public std::exception {
  public:
    enum class Case { invalidFormat, downgradeNotAllowed, multiStepJumpBlocked, unexpectedBumpKind };

    static TanuSemVerError invalidFormat(std::string input);
    static TanuSemVerError downgradeNotAllowed(std::string from, std::string to);
    static TanuSemVerError multiStepJumpBlocked(std::string from, std::string to);
    static TanuSemVerError unexpectedBumpKind(TanuVersionBumpKind expected, std::string from, std::string to);

    Case errorCase() const { return case_; }
    // The refused text (invalidFormat only).
    const std::string& input() const { return input_; }
    // Like to(), empty for invalidFormat, which has no pair of versions.
    const std::string& from() const { return from_; }
    const std::string& to() const { return to_; }
    // Meaningful for unexpectedBumpKind only.
    TanuVersionBumpKind expected() const { return expected_; }

    std::string errorDescription() const;
    std::string localizedDescription() const { return errorDescription(); }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const TanuSemVerError& other) const;

  private:
    TanuSemVerError(Case errorCase, std::string input, std::string from, std::string to, TanuVersionBumpKind expected);

    Case case_;
    std::string input_;
    std::string from_;
    std::string to_;
    TanuVersionBumpKind expected_;
    // A member because what() returns a pointer into it, which must stay valid after the call.
    std::string description_;
};

} // namespace tanu::kit
