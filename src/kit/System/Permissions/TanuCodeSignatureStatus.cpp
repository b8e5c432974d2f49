#include "kit/System/Permissions/TanuCodeSignatureStatus.h"

namespace tanu::kit {

std::string TanuCodeSignatureStatus::requirementSummary() const
{
    switch (case_) {
    case Case::stableCertificate:
    case Case::adHocCDHash:
        return requirement_;
    case Case::unsignedCode:
        return "unsigned";
    case Case::unknown:
        break;
    }
    return "unknown";
}

} // namespace tanu::kit
