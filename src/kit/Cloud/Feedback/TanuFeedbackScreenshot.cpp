/*
 * Words a screenshot's byte count through the shared formatter, which is handed a signed 64-bit
 * number.
 */
#include "kit/Cloud/Feedback/TanuFeedbackScreenshot.h"

#include "kit/Utilities/TanuByteFormatter.h"

namespace tanu::kit {

std::string TanuFeedbackScreenshot::formattedSize() const
{
    return TanuByteFormatter::format(static_cast<std::int64_t>(data.size()));
}

} // namespace tanu::kit
