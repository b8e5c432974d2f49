#pragma once

#include <optional>
#include <string_view>

namespace tanu::kit {

// How a command kind is meant to run; the dispatcher routes by it.
enum class TanuSuiteCommandExecutionStyle {
    headlessFeature, // without any window: the target's tool, else the running target's mailbox
    overlayOrMiniUI, // in a small overlay: mailbox, the target may be started but is never brought forward
    openUI,          // a view of the target: mailbox, started and brought forward when asked
};

std::string_view rawValue(TanuSuiteCommandExecutionStyle style);
// Only the three exact raw values.
std::optional<TanuSuiteCommandExecutionStyle> executionStyleFromRawValue(std::string_view raw);

} // namespace tanu::kit
