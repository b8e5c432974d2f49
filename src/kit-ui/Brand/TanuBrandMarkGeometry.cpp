#include "kit-ui/Brand/TanuBrandMarkGeometry.h"

namespace tanu::kit::ui {

// Three faces of a hexagonal solid turned 15° clockwise, set slightly apart,
// with every corner cut into a facet.
const TanuBrandMarkGeometry::Piece TanuBrandMarkGeometry::topRightPiece{{
    {15.58, 13.80},
    {16.19, 11.54},
    {36.86, 6.00},
    {40.79, 7.05},
    {55.92, 22.18},
    {55.32, 24.45},
    {34.64, 29.99},
    {30.71, 28.94},
}};
const TanuBrandMarkGeometry::Piece TanuBrandMarkGeometry::leftPiece{{
    {11.54, 16.19},
    {13.80, 15.58},
    {28.94, 30.71},
    {29.99, 34.64},
    {24.45, 55.32},
    {22.18, 55.92},
    {7.05, 40.79},
    {6.00, 36.86},
}};
const TanuBrandMarkGeometry::Piece TanuBrandMarkGeometry::bottomRightPiece{{
    {32.42, 35.29},
    {35.29, 32.42},
    {55.97, 26.88},
    {57.63, 28.54},
    {52.09, 49.21},
    {49.21, 52.09},
    {28.54, 57.63},
    {26.88, 55.97},
}};

std::span<const TanuBrandMarkGeometry::Piece> TanuBrandMarkGeometry::allPieces()
{
    static const std::array<Piece, 3> pieces{topRightPiece, leftPiece, bottomRightPiece};
    return pieces;
}

} // namespace tanu::kit::ui
