/*
 * Computes wrapped rows in two separate passes that share one cursor scheme: x runs along the row,
 * y marks its top, and rowHeight holds its tallest item. Measuring gives the total size, placing
 * gives one corner per item. Neither pass keeps state between calls, so a caller must hand both
 * the same sizes in the same order.
 */
#include "kit-ui/Glass/TanuFlowEngine.h"

#include <algorithm>
#include <limits>

namespace tanu::kit::ui {

using platform::Point;
using platform::Rect;
using platform::Size;

Size TanuFlowEngine::measure(const std::vector<Size>& items, std::optional<double> availableWidth) const
{
    // Infinity stands for "no limit": no finite right edge exceeds it, so the wrap test stays
    // false.
    const double available = availableWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, rowHeight = 0, widest = 0;
    for (const auto& item : items) {
        if (x > 0 && x + item.width > available) {
            y += rowHeight + lineSpacing;
            x = 0;
            rowHeight = 0;
        }
        // Taken before the gap is added, so trailing spacing is not counted. Widths 50, 40, 30
        // with gaps of 8 in 100: the second item ends at 98, the third would end at 136 and wraps.
        // With heights of 20 the result is 100 by 48.
        widest = std::max(widest, x + item.width);
        rowHeight = std::max(rowHeight, item.height);
        x += item.width + spacing;
    }
    const bool finite = available < std::numeric_limits<double>::infinity();
    return {finite ? available : widest, y + rowHeight};
}

std::vector<Point> TanuFlowEngine::place(const std::vector<Size>& items, const Rect& bounds) const
{
    std::vector<Point> points;
    points.reserve(items.size());
    const double maxX = bounds.x + bounds.width;
    double x = bounds.x, y = bounds.y, rowHeight = 0;
    for (const auto& item : items) {
        // For widths 50 and 40 with a gap of 8, the second right edge is 98: bounds 97.6 wide keep
        // it in the row, 97.4 wrap it. The bounds' height is not consulted, so rows may run past
        // the bottom.
        if (x > bounds.x && x + item.width > maxX + placingTolerance) {
            y += rowHeight + lineSpacing;
            x = bounds.x;
            rowHeight = 0;
        }
        points.push_back({x, y});
        rowHeight = std::max(rowHeight, item.height);
        x += item.width + spacing;
    }
    return points;
}

} // namespace tanu::kit::ui
