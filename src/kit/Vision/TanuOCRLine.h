#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

namespace tanu::kit {

// One recognized line of text.
class TanuOCRLine {
  public:
    // `boundingBox` is normalized to the image: 0–1 on both axes, origin at
    // the lower-left corner. `confidence` is 0–1.
    TanuOCRLine(std::string text, platform::Rect boundingBox, float confidence)
        : text_(std::move(text)), boundingBox_(boundingBox), confidence_(confidence)
    {
    }

    const std::string& text() const { return text_; }
    const platform::Rect& boundingBox() const { return boundingBox_; }
    float confidence() const { return confidence_; }

    // Texts compare by canonical equivalence ("é" precomposed equals "e" + U+0301).
    friend bool operator==(const TanuOCRLine& a, const TanuOCRLine& b);

  private:
    std::string text_;
    platform::Rect boundingBox_;
    float confidence_ = 0;
};

} // namespace tanu::kit
