/*
 * Builds the errors for refused version texts and steps. Each factory fills the fields its case
 * uses and leaves the other strings empty, and the constructor then renders the message once. The
 * switches in errorDescription() and operator== both rely on which fields belong to which case, so
 * a new case needs a branch in each.
 */
#include "kit/Utilities/TanuSemVerError.h"

namespace tanu::kit {

TanuSemVerError::TanuSemVerError(Case errorCase, std::string input, std::string from, std::string to,
                                 TanuVersionBumpKind expected)
    : case_(errorCase), input_(std::move(input)), from_(std::move(from)), to_(std::move(to)), expected_(expected)
{
    // Done in the body, when the members that errorDescription() reads are set.
    description_ = errorDescription();
}

TanuSemVerError TanuSemVerError::invalidFormat(std::string input)
{
    // The kind only fills the slot here: neither the message nor the comparison reads expected_
    // for this case.
    return {Case::invalidFormat, std::move(input), {}, {}, TanuVersionBumpKind::patch};
}

TanuSemVerError TanuSemVerError::downgradeNotAllowed(std::string from, std::string to)
{
    return {Case::downgradeNotAllowed, {}, std::move(from), std::move(to), TanuVersionBumpKind::patch};
}

TanuSemVerError TanuSemVerError::multiStepJumpBlocked(std::string from, std::string to)
{
    return {Case::multiStepJumpBlocked, {}, std::move(from), std::move(to), TanuVersionBumpKind::patch};
}

TanuSemVerError TanuSemVerError::unexpectedBumpKind(TanuVersionBumpKind expected, std::string from, std::string to)
{
    return {Case::unexpectedBumpKind, {}, std::move(from), std::move(to), expected};
}

std::string TanuSemVerError::errorDescription() const
{
    switch (case_) {
    case Case::invalidFormat:
        return "Invalid SemVer 2.0.0 string: '" + input_ + "' (expected MAJOR.MINOR.PATCH).";
    case Case::downgradeNotAllowed:
        return "Version downgrade blocked: " + from_ + " -> " + to_ + ".";
    case Case::multiStepJumpBlocked:
        return "Multi-step version jump blocked by Tanuforge policy: " + from_ + " -> " + to_ +
               ". Only +1 increments are permitted.";
    case Case::unexpectedBumpKind:
        return "Transition " + from_ + " -> " + to_ + " does not match requested '" + std::string(rawValue(expected_)) +
               "' bump.";
    }
    // Reached only if case_ holds a value outside the enum.
    return {};
}

bool TanuSemVerError::operator==(const TanuSemVerError& other) const
{
    if (case_ != other.case_)
        return false;
    // Only the fields the case carries are compared; description_ is derived from them and adds
    // nothing.
    switch (case_) {
    case Case::invalidFormat:
        return input_ == other.input_;
    case Case::downgradeNotAllowed:
    case Case::multiStepJumpBlocked:
        return from_ == other.from_ && to_ == other.to_;
    case Case::unexpectedBumpKind:
        return expected_ == other.expected_ && from_ == other.from_ && to_ == other.to_;
    }
    return false;
}

} // namespace tanu::kit
