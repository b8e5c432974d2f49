#pragma once

#include "platform/graphics/Geometry.h"

#include <array>
#include <span>

namespace tanu::kit::ui {

// The outline of the suite's mark: three faceted pieces, each a closed
// polygon of eight corners in a 64 × 64 box (y down), drawn in the order
// top-right, left, bottom-right.
class TanuBrandMarkGeometry {
  public:
    using Piece = std::array<platform::Point, 8>;

    static constexpr double viewBoxSize = 64;
    static const Piece topRightPiece;
    static const Piece leftPiece;
    static const Piece bottomRightPiece;
    static std::span<const Piece> allPieces();
};

} // namespace tanu::kit::ui
