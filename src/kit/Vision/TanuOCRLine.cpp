/*
 * Compares two recognized lines, normalizing the texts only when box and confidence match but the
 * raw bytes differ.
 */
#include "kit/Vision/TanuOCRLine.h"

#include "platform/unicode/Unicode.h"

namespace tanu::kit {

bool operator==(const TanuOCRLine& a, const TanuOCRLine& b)
{
    return a.boundingBox_ == b.boundingBox_ && a.confidence_ == b.confidence_ &&
           (a.text_ == b.text_ || platform::unicode::nfc(a.text_) == platform::unicode::nfc(b.text_));
}

} // namespace tanu::kit
