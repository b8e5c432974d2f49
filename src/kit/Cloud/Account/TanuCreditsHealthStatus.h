#pragma once

#include "kit/Cloud/Account/TanuAppBudgetStatus.h"
#include "kit/Cloud/Account/TanuCreditAccountProfile.h"

#include <optional>
#include <string>

namespace tanu::kit {

// How the account stands, for the credits pill and the wallet.
enum class TanuCreditsHealthStatus { disconnected, healthy, warning, critical };

// The rules in order, the first that holds decides: not signed in or no
// profile; nothing available, the program's budget exceeded or a critical
// warning; daily or monthly use at 80 % or more, near the limit, or a low
// balance; any other warning; else healthy.
TanuCreditsHealthStatus creditsHealthStatus(bool isSignedIn, const std::optional<TanuCreditAccountProfile>& profile,
                                            const std::optional<TanuAppBudgetStatus>& currentAppBudget);

// The profile's budget of the running program: its current-application
// budget, else the entry of its list whose app is the program's name in any
// letter case.
std::optional<TanuAppBudgetStatus> currentAppBudgetOf(const std::optional<TanuCreditAccountProfile>& profile,
                                                      const std::string& programName);

// The name the gateway knows the program by: the current-application
// budget's app when it is not empty, else the program's name.
std::string currentAppNameOf(const std::optional<TanuCreditAccountProfile>& profile, const std::string& programName);

} // namespace tanu::kit
