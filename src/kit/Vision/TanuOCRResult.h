#pragma once

#include "kit/Vision/TanuOCRLine.h"

#include <string>
#include <vector>

namespace tanu::kit {

// The lines recognized in one image, in the recognizer's order.
class TanuOCRResult {
  public:
    TanuOCRResult() = default;
    explicit TanuOCRResult(std::vector<TanuOCRLine> lines) : lines_(std::move(lines)) {}

    const std::vector<TanuOCRLine>& lines() const { return lines_; }
    // Every line's text in order, one line feed between lines, none at the end.
    std::string fullText() const;

    friend bool operator==(const TanuOCRResult&, const TanuOCRResult&) = default;

  private:
    std::vector<TanuOCRLine> lines_;
};

} // namespace tanu::kit
