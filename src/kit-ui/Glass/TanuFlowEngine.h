#pragma once

#include "platform/graphics/Geometry.h"

#include <optional>
#include <vector>

namespace tanu::kit::ui {

// Lines up items left to right and wraps them onto new rows (chips, tags).
// Measuring and placing wrap by different rules: measuring wraps an item as
// soon as its right edge passes the available width; placing lets it pass the
// bounds by up to half a point, so rounding in the bounds a container hands
// back never breaks a row that fits. An item is never wrapped while it is the
// first of its row, so an item wider than the row sits alone and overflows.
class TanuFlowEngine {
  public:
    static constexpr double placingTolerance = 0.5;

    double spacing = 8;
    double lineSpacing = 8;

    // The size the rows need within `availableWidth` (none: unbounded). A
    // finite width is claimed whole, even when the rows are narrower.
    platform::Size measure(const std::vector<platform::Size>& items, std::optional<double> availableWidth) const;

    // The top-left corner of each item inside `bounds`.
    std::vector<platform::Point> place(const std::vector<platform::Size>& items, const platform::Rect& bounds) const;
};

} // namespace tanu::kit::ui
