#pragma once

// Helpers shared by the edit engine's tests: items with plain defaults and
// pages drawn or rendered into bitmaps at one pixel per point.

#include "core/Models/PDFEditItem.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pdf/PdfDocument.h"

#include <string>

namespace tanu::test {

inline core::PDFEditItem editItem(core::PDFEditItemKind kind, platform::Rect rect, std::int64_t page = 0)
{
    return core::PDFEditItem(platform::Uuid::random(), page, kind, rect, "", "Helvetica", 12, false, false,
                             core::PDFEditColor(0, 0, 0, 1), std::nullopt, 2, 1, {}, std::nullopt, std::nullopt,
                             std::nullopt, false);
}

// The page rendered upright, one pixel per point.
inline platform::Bitmap renderUpright(const platform::PdfPage& page)
{
    platform::Size s = page.uprightSize();
    platform::Bitmap bitmap(static_cast<int>(s.width), static_cast<int>(s.height));
    bitmap.context().flipVertically(s.height);
    page.drawUpright(bitmap.context());
    return bitmap;
}

// The pixel at page point (x, y) (y up from the bottom) of a bitmap of a page.
inline platform::ImageSurface::Pixel pagePixel(platform::Bitmap& bitmap, double x, double y)
{
    return bitmap.surface().pixel(static_cast<int>(x), bitmap.height() - 1 - static_cast<int>(y));
}

} // namespace tanu::test
