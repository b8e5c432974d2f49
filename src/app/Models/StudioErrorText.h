#pragma once

#include <exception>
#include <string>

namespace tanu::studio {

// The message an operation shows for a caught error, in the current
// interface language: the engine's and the assistant's own texts, else what().
std::string errorText(std::exception_ptr error);

} // namespace tanu::studio
