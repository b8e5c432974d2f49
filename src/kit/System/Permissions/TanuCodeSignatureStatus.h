#pragma once

#include <string>

namespace tanu::kit {

// How a program on disk is signed: a requirement resting on a certificate, one
// pinning a code hash, no signature, or not known.
class TanuCodeSignatureStatus {
  public:
    enum class Case { stableCertificate, adHocCDHash, unsignedCode, unknown };

    static TanuCodeSignatureStatus stableCertificate(std::string requirement)
    {
        return {Case::stableCertificate, std::move(requirement)};
    }
    static TanuCodeSignatureStatus adHocCDHash(std::string requirement)
    {
        return {Case::adHocCDHash, std::move(requirement)};
    }
    static TanuCodeSignatureStatus unsignedCode() { return {Case::unsignedCode, {}}; }
    static TanuCodeSignatureStatus unknown() { return {Case::unknown, {}}; }

    Case kind() const { return case_; }
    const std::string& requirement() const { return requirement_; }
    bool isStableForTCC() const { return case_ == Case::stableCertificate; }
    // The requirement, or "unsigned" / "unknown".
    std::string requirementSummary() const;

    friend bool operator==(const TanuCodeSignatureStatus&, const TanuCodeSignatureStatus&) = default;

  private:
    TanuCodeSignatureStatus(Case value, std::string requirement) : case_(value), requirement_(std::move(requirement)) {}
    Case case_;
    std::string requirement_;
};

} // namespace tanu::kit
