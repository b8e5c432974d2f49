#include "kit-ui/Brand/TanuSuiteMark.h"
#include "kit-ui/Brand/TanuBrandMarkGeometry.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using tanu::kit::ui::TanuBrandMarkGeometry;
using tanu::kit::ui::TanuSuiteMark;

TEST(TanuSuiteMarkTest, PiecesLieInTheirPartsOfTheBox)
{
    const auto centre = [](const TanuBrandMarkGeometry::Piece& piece) {
        double x = 0, y = 0;
        for (const auto& p : piece) {
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, TanuBrandMarkGeometry::viewBoxSize);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.y, TanuBrandMarkGeometry::viewBoxSize);
            x += p.x / piece.size();
            y += p.y / piece.size();
        }
        return std::pair{x, y};
    };
    const auto [trx, try_] = centre(TanuBrandMarkGeometry::topRightPiece);
    EXPECT_GT(trx, 32);
    EXPECT_LT(try_, 32);
    const auto [lx, ly] = centre(TanuBrandMarkGeometry::leftPiece);
    EXPECT_LT(lx, 32);
    const auto [brx, bry] = centre(TanuBrandMarkGeometry::bottomRightPiece);
    EXPECT_GT(bry, 32);
    EXPECT_GT(brx, 32);
    ASSERT_EQ(TanuBrandMarkGeometry::allPieces().size(), 3u);
    EXPECT_EQ(TanuBrandMarkGeometry::allPieces()[1][0].x, TanuBrandMarkGeometry::leftPiece[0].x);
}

TEST(TanuSuiteMarkTest, LightFallsAcrossTheMarkAsOneSurface)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        TanuSuiteMark::draw(painter, 128, 128);
    }
    // Opaque inside the pieces, transparent in the gaps and corners.
    EXPECT_EQ(qAlpha(image.pixel(72, 36)), 255);
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(125, 125)), 0);
    // The body shading runs from white at the top left to a cooler grey at the
    // bottom right; the sheen brightens the diagonal from bottom left to top right.
    const QColor upperLeft = image.pixelColor(30, 34);   // left piece, high
    const QColor lowerRight = image.pixelColor(104, 90); // bottom-right piece, low
    EXPECT_GT(upperLeft.lightness(), lowerRight.lightness());
    EXPECT_GT(lowerRight.blue(), lowerRight.red()) << "the grey end is bluish (195, 202, 216)";
}
