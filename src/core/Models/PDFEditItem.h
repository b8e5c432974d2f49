#pragma once

#include "core/Models/PDFEditColor.h"
#include "core/Models/PDFEditItemKind.h"
#include "core/Models/PDFNormalizedPoint.h"
#include "kit/Localization/TanuLanguage.h"
#include "platform/crypto/Uuid.h"
#include "platform/graphics/Geometry.h"
#include "platform/io/Bytes.h"
#include "platform/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tanu::core {

// One pending vector edit on one page. All geometry is in normalized page
// coordinates: fractions 0...1 of the upright page, origin at the bottom
// left, y upwards.
//
// The constructor establishes the item's ranges (page index, rectangle on the
// page, font size, line width, opacity); assigning a field later or decoding
// the coded form stores values as given. Only the identity is fixed.
class PDFEditItem {
  public:
    PDFEditItem(platform::Uuid id, std::int64_t pageIndex, PDFEditItemKind kind, platform::Rect normalizedRect,
                std::string text, std::string fontName, double fontSize, bool isBold, bool isItalic,
                PDFEditColor strokeColor, std::optional<PDFEditColor> fillColor, double lineWidth, double opacity,
                std::vector<std::vector<PDFNormalizedPoint>> strokes, std::optional<PDFNormalizedPoint> startPoint,
                std::optional<PDFNormalizedPoint> endPoint, std::optional<platform::SharedBytes> imageData,
                bool includeDate);

    const platform::Uuid& id() const { return id_; }

    std::int64_t pageIndex;
    PDFEditItemKind kind;
    platform::Rect normalizedRect;
    std::string text;
    std::string fontName;
    double fontSize;
    bool isBold;
    bool isItalic;
    PDFEditColor strokeColor;
    std::optional<PDFEditColor> fillColor;
    double lineWidth;
    double opacity;
    std::vector<std::vector<PDFNormalizedPoint>> strokes;
    std::optional<PDFNormalizedPoint> startPoint;
    std::optional<PDFNormalizedPoint> endPoint;
    // Shared, never changed in place: copies of the item (undo snapshots,
    // duplicates) share one buffer.
    std::optional<platform::SharedBytes> imageData;
    bool includeDate;

    // The rectangle moved and cut to lie on the page: x and y into 0...0.99,
    // width and height into 0.01...(1 − origin). A negative size is not
    // normalised first.
    static platform::Rect clampedRect(const platform::Rect& rect);

    // One line for the list of pending edits.
    std::string summaryLabel(kit::TanuLanguage language) const;

    // The coded form: field names as keys in declaration order, the id in
    // upper case, the rectangle as [[x, y], [width, height]], image bytes as
    // Base64; absent optional fields are left out. Reading requires every
    // other key, ignores unknown keys and fails (JsonError) on an unknown kind.
    platform::Json toJson() const;
    static PDFEditItem fromJson(const platform::Json& json);

    friend bool operator==(const PDFEditItem&, const PDFEditItem&) = default;

  private:
    struct Decoded {};
    PDFEditItem(Decoded, platform::Uuid id);
    platform::Uuid id_;
};

} // namespace tanu::core
