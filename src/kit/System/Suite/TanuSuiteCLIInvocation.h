#pragma once

#include "kit/System/Suite/TanuSuiteApp.h"

#include <string>
#include <vector>

namespace tanu::kit {

// A command as a sibling tool's argument list.
struct TanuSuiteCLIInvocation {
    TanuSuiteApp targetApp = TanuSuiteApp::tanuKill; // whose tool runs it
    std::vector<std::string> arguments;              // after the program name

    friend bool operator==(const TanuSuiteCLIInvocation&, const TanuSuiteCLIInvocation&) = default;
};

} // namespace tanu::kit
