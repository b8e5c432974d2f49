/*
 * Builds, labels and codes one pending page edit. New items go through the public constructor,
 * which forces the numbers and the rectangle into their ranges. Decoded items go through a private
 * constructor that only fixes the id, after which fromJson fills in the fields exactly as stored.
 * toJson and fromJson must agree on key names and on which keys may be absent, so a new field has
 * to be added to both.
 */
#include "core/Models/PDFEditItem.h"

#include "core/Models/JsonCoding.h"
#include "kit/Localization/TanuText.h"
#include "platform/io/Base64.h"
#include "platform/json/JsonDecoder.h"
#include "platform/unicode/Unicode.h"

#include <utility>

namespace tanu::core {

namespace unicode = platform::unicode;
using platform::Json;

namespace {
// At most `hi`, then at least `lo` (NaN ends at `lo`).
double limit(double v, double lo, double hi)
{
    // With the font size range 6 to 144, 200 becomes 144, 2 becomes 6 and 12 stays 12.
    double upper = v < hi ? v : hi;
    return upper >= lo ? upper : lo;
}
} // namespace

// A negative page index becomes 0, but there is no upper check, since the page count is not known
// here. Text, strokes, points and image bytes are taken over without any check of their own.
PDFEditItem::PDFEditItem(platform::Uuid id, std::int64_t pageIndex_, PDFEditItemKind kind_,
                         platform::Rect normalizedRect_, std::string text_, std::string fontName_, double fontSize_,
                         bool isBold_, bool isItalic_, PDFEditColor strokeColor_,
                         std::optional<PDFEditColor> fillColor_, double lineWidth_, double opacity_,
                         std::vector<std::vector<PDFNormalizedPoint>> strokes_,
                         std::optional<PDFNormalizedPoint> startPoint_, std::optional<PDFNormalizedPoint> endPoint_,
                         std::optional<platform::SharedBytes> imageData_, bool includeDate_)
    : pageIndex(pageIndex_ > 0 ? pageIndex_ : 0), kind(kind_), normalizedRect(clampedRect(normalizedRect_)),
      text(std::move(text_)), fontName(std::move(fontName_)), fontSize(limit(fontSize_, 6, 144)), isBold(isBold_),
      isItalic(isItalic_), strokeColor(strokeColor_), fillColor(fillColor_), lineWidth(limit(lineWidth_, 0.5, 24)),
      opacity(limit(opacity_, 0.05, 1)), strokes(std::move(strokes_)), startPoint(startPoint_), endPoint(endPoint_),
      imageData(std::move(imageData_)), includeDate(includeDate_), id_(id)
{
}

// The zeros are placeholders, some of them below the ranges the public constructor allows.
// fromJson overwrites each of them before it returns the item; a new plain field needs the same
// treatment, or decoded items would keep its placeholder.
PDFEditItem::PDFEditItem(Decoded, platform::Uuid id)
    : pageIndex(0), kind(PDFEditItemKind::text), fontSize(0), isBold(false), isItalic(false), lineWidth(0), opacity(0),
      includeDate(false), id_(id)
{
}

platform::Rect PDFEditItem::clampedRect(const platform::Rect& rect)
{
    // Stopping the origin at 0.99 leaves room for the smallest size, 0.01, before the page edge.
    double x = limit(rect.x, 0, 0.99);
    double y = limit(rect.y, 0, 0.99);
    // Measured from the clamped origin, so a rectangle off the left edge is moved, not cropped: x
    // -0.2 with width 0.5 gives x 0 and still width 0.5. At the right edge it is cut: x 0.9 with
    // width 0.5 gives width 0.1.
    double width = rect.width < 1 - x ? rect.width : 1 - x;
    double height = rect.height < 1 - y ? rect.height : 1 - y;
    // The minimum is applied last, so a zero or negative size also ends at 0.01.
    return {x, y, width >= 0.01 ? width : 0.01, height >= 0.01 ? height : 0.01};
}

std::string PDFEditItem::summaryLabel(kit::TanuLanguage language) const
{
    // Trimmed before the length cut, so leading blanks do not use up the label and a text of
    // blanks alone falls back to the kind's name.
    const std::string trimmedText = unicode::trimmed(text);
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a kind added without a label.
    switch (kind) {
    case PDFEditItemKind::text:
        if (!trimmedText.empty())
            return unicode::graphemePrefix(trimmedText, 28);
        return kit::tanuText("Text Box", "Metin Kutusu", language);
    case PDFEditItemKind::whiteout:
        // The limit is 24 here and for notes, against 28 for plain text, as these labels also
        // carry a symbol and a space in front.
        if (!trimmedText.empty())
            return "\u270E " + unicode::graphemePrefix(trimmedText, 24);
        return kit::tanuText("Whiteout Patch", "Beyazlatma", language);
    case PDFEditItemKind::highlight:
        return kit::tanuText("Highlight", "Fosforlu Vurgu", language);
    case PDFEditItemKind::ink:
        return kit::tanuText("Freehand Drawing", "Serbest Çizim", language);
    case PDFEditItemKind::rectangle:
        return kit::tanuText("Rectangle", "Dikdörtgen", language);
    case PDFEditItemKind::ellipse:
        return kit::tanuText("Ellipse", "Elips", language);
    case PDFEditItemKind::arrow:
        return kit::tanuText("Arrow", "Ok", language);
    case PDFEditItemKind::note:
        if (!trimmedText.empty())
            return "\U0001F4DD " + unicode::graphemePrefix(trimmedText, 24);
        return kit::tanuText("Sticky Note", "Yapışkan Not", language);
    case PDFEditItemKind::stamp:
        // A stamp is tested and shown with its untrimmed text, at full length, unlike the kinds
        // above.
        if (!text.empty())
            return "\U0001F516 " + text;
        return kit::tanuText("Stamp", "Damga", language);
    case PDFEditItemKind::signature:
        return kit::tanuText("Signature", "İmza", language);
    case PDFEditItemKind::image:
        return kit::tanuText("Image / Seal", "Görsel / Kaşe", language);
    }
    // Reached only if kind holds a value outside the enum.
    return {};
}

Json PDFEditItem::toJson() const
{
    // The keys are appended in the order they are to be written.
    Json::Object o;
    o.emplace_back("id", id_.uuidString());
    // std::int64_t is long on some platforms and long long on others; the cast hands Json the same
    // integer type on all of them.
    o.emplace_back("pageIndex", static_cast<long long>(pageIndex));
    o.emplace_back("kind", rawValue(kind));
    o.emplace_back("normalizedRect", coding::rectToJson(normalizedRect));
    o.emplace_back("text", text);
    o.emplace_back("fontName", fontName);
    o.emplace_back("fontSize", fontSize);
    o.emplace_back("isBold", isBold);
    o.emplace_back("isItalic", isItalic);
    o.emplace_back("strokeColor", strokeColor.toJson());
    // An absent optional gets no key at all, which fromJson reads back as absent.
    if (fillColor)
        o.emplace_back("fillColor", fillColor->toJson());
    o.emplace_back("lineWidth", lineWidth);
    o.emplace_back("opacity", opacity);
    o.emplace_back("strokes", PDFNormalizedPoint::strokesToJson(strokes));
    if (startPoint)
        o.emplace_back("startPoint", startPoint->toJson());
    if (endPoint)
        o.emplace_back("endPoint", endPoint->toJson());
    // Two dereferences are needed below: the first opens the optional, the second reaches the
    // shared bytes.
    if (imageData)
        o.emplace_back("imageData", platform::base64Encode(**imageData));
    o.emplace_back("includeDate", includeDate);
    return o;
}

PDFEditItem PDFEditItem::fromJson(const Json& json)
{
    const platform::JsonObjectDecoder o(json);
    // Read first because the id can only be set when the item is constructed.
    auto id = platform::Uuid::fromString(o.string("id"));
    if (!id)
        throw platform::JsonError("\"id\" is not a UUID");
    PDFEditItem item(Decoded{}, *id);
    item.pageIndex = o.integer("pageIndex");
    // An unknown kind fails the whole item instead of falling back to the placeholder kind set by
    // the constructor.
    auto kind = pdfEditItemKindFromRawValue(o.string("kind"));
    if (!kind)
        throw platform::JsonError("unknown item kind \"" + o.string("kind") + "\"");
    item.kind = *kind;
    // Stored as read, without clampedRect, so a rectangle that was assigned after construction
    // comes back unchanged.
    item.normalizedRect = coding::rectFromJson(o.required("normalizedRect"));
    item.text = o.string("text");
    item.fontName = o.string("fontName");
    item.fontSize = o.real("fontSize");
    item.isBold = o.boolean("isBold");
    item.isItalic = o.boolean("isItalic");
    item.strokeColor = PDFEditColor::fromJson(o.required("strokeColor"));
    if (auto v = o.optional("fillColor"))
        item.fillColor = PDFEditColor::fromJson(*v);
    item.lineWidth = o.real("lineWidth");
    item.opacity = o.real("opacity");
    item.strokes = PDFNormalizedPoint::strokesFromJson(o.required("strokes"));
    if (auto v = o.optional("startPoint"))
        item.startPoint = PDFNormalizedPoint::fromJson(*v);
    if (auto v = o.optional("endPoint"))
        item.endPoint = PDFNormalizedPoint::fromJson(*v);
    // A missing image is fine, but text that does not decode is an error, so a damaged image is
    // not silently dropped.
    if (auto v = o.optional("imageData")) {
        auto bytes = platform::base64Decode(v->asString());
        if (!bytes)
            throw platform::JsonError("\"imageData\" is not Base64");
        item.imageData = std::move(*bytes);
    }
    item.includeDate = o.boolean("includeDate");
    return item;
}

} // namespace tanu::core
