/*
 * Joins the texts of the recognized lines; a result without lines gives an empty string.
 */
#include "kit/Vision/TanuOCRResult.h"

namespace tanu::kit {

std::string TanuOCRResult::fullText() const
{
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines_[i].text();
    }
    return text;
}

} // namespace tanu::kit
