/*
 * Checks the edit item placed on a page: the limits its constructor applies, the label shown for
 * it, and its JSON form. Limits hold at construction only; later assignment and decoding keep
 * values as they come. The JSON test builds on itself, since the coded plain item gains extra keys
 * and is then copied for each out-of-range or broken variant.
 */
#include "core/Models/PDFEditItem.h"

#include <gtest/gtest.h>

using namespace tanu::core;
using tanu::kit::TanuLanguage;
using tanu::platform::Bytes;
using tanu::platform::Json;
using tanu::platform::JsonError;
using tanu::platform::Rect;
using tanu::platform::Uuid;

namespace {
// Each call draws a fresh random id, and identity is part of equality, so two items made with the
// same arguments still differ.
PDFEditItem makeItem(PDFEditItemKind kind, std::string text = {}, Rect rect = {0.1, 0.1, 0.2, 0.2})
{
    return PDFEditItem(Uuid::random(), 0, kind, rect, std::move(text), "Helvetica", 14, false, false,
                       PDFEditColor::black, std::nullopt, 2, 1, {}, std::nullopt, std::nullopt, std::nullopt, false);
}
} // namespace

TEST(PDFEditItem, ConstructorClampsEveryRange)
{
    struct RectCase {
        Rect in, out;
    };
    // The origin is limited first, then the size to what remains of the unit square. In the first
    // case x drops from 0.995 to 0.99, leaving 1 - 0.99 = 0.01 for the width, which is also the
    // minimum that a width of -1 is raised to.
    const RectCase rects[] = {
        {{0.995, -0.2, 0.5, 2}, {0.99, 0, 0.01, 1}},
        {{0.5, 0.5, 0.8, 0.8}, {0.5, 0.5, 0.5, 0.5}},
        {{0.3, 0.2, -1, 0.1}, {0.3, 0.2, 0.01, 0.1}},
    };
    for (const auto& c : rects) {
        Rect r = PDFEditItem::clampedRect(c.in);
        // Values such as 1 - 0.99 are not exact in binary floating point, so these compare within
        // a tolerance.
        EXPECT_NEAR(r.x, c.out.x, 1e-12);
        EXPECT_NEAR(r.y, c.out.y, 1e-12);
        EXPECT_NEAR(r.width, c.out.width, 1e-12);
        EXPECT_NEAR(r.height, c.out.height, 1e-12);
    }

    PDFEditItem big(Uuid::random(), -3, PDFEditItemKind::text, {0.5, 0.5, 0.8, 0.8}, "", "", 200, false, false,
                    PDFEditColor::black, std::nullopt, 30, 3, {}, std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(big.pageIndex, 0);
    EXPECT_EQ(big.normalizedRect, (Rect{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(big.fontSize, 144);
    EXPECT_EQ(big.lineWidth, 24);
    EXPECT_EQ(big.opacity, 1);
    PDFEditItem small(Uuid::random(), 7, PDFEditItemKind::text, {0, 0, 1, 1}, "", "", 2, false, false,
                      PDFEditColor::black, std::nullopt, 0, 0, {}, std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(small.pageIndex, 7);
    EXPECT_EQ(small.fontSize, 6);
    EXPECT_EQ(small.lineWidth, 0.5);
    EXPECT_EQ(small.opacity, 0.05);
    // Later assignment stores the value as given.
    small.opacity = 0;
    EXPECT_EQ(small.opacity, 0);
}

TEST(PDFEditItem, SummaryLabels)
{
    struct Case {
        PDFEditItemKind kind;
        std::string text;
        TanuLanguage language;
        std::string label;
    };
    const std::string forty(40, 'a');
    // Text boxes are trimmed and cut to 28 characters, and blank text falls back to the name of
    // the kind. Stamps differ: their text is not trimmed, so two spaces stay after the symbol and
    // only an empty string gives the name. A highlight shows its name whatever text it holds.
    const Case cases[] = {
        {PDFEditItemKind::text, "   Hello world   ", TanuLanguage::en, "Hello world"},
        {PDFEditItemKind::text, forty, TanuLanguage::en, std::string(28, 'a')},
        {PDFEditItemKind::text, " \n", TanuLanguage::tr, "Metin Kutusu"},
        {PDFEditItemKind::whiteout, "  ", TanuLanguage::en, "Whiteout Patch"},
        {PDFEditItemKind::whiteout, " fixed ", TanuLanguage::en, "\u270E fixed"},
        {PDFEditItemKind::note, "", TanuLanguage::tr, "Yapışkan Not"},
        {PDFEditItemKind::stamp, "Paid", TanuLanguage::en, "\U0001F516 Paid"},
        {PDFEditItemKind::stamp, "  ", TanuLanguage::en, "\U0001F516   "},
        {PDFEditItemKind::stamp, "", TanuLanguage::en, "Stamp"},
        {PDFEditItemKind::stamp, "", TanuLanguage::tr, "Damga"},
        {PDFEditItemKind::highlight, "x", TanuLanguage::tr, "Fosforlu Vurgu"},
        {PDFEditItemKind::image, "", TanuLanguage::en, "Image / Seal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeItem(c.kind, c.text).summaryLabel(c.language), c.label) << c.text;

    // Grapheme clusters, not bytes: 30 thumbs with skin tones give the first 24 whole.
    std::string thumbs;
    // Each thumb is two code points and eight bytes in UTF-8. Cutting at 24 bytes would leave
    // three thumbs, and cutting at 24 code points would leave twelve.
    for (int i = 0; i < 30; ++i)
        thumbs += "\U0001F44D\U0001F3FD";
    std::string expected = "\U0001F4DD ";
    for (int i = 0; i < 24; ++i)
        expected += "\U0001F44D\U0001F3FD";
    EXPECT_EQ(makeItem(PDFEditItemKind::note, thumbs).summaryLabel(TanuLanguage::en), expected);
}

TEST(PDFEditItem, CodedFormRoundTripsAndDecodesAsGiven)
{
    PDFEditItem item(Uuid::random(), 2, PDFEditItemKind::arrow, {0.1, 0.2, 0.3, 0.4}, "t", "Courier", 11, true, true,
                     PDFEditColor::crimson, PDFEditColor::yellowHighlight, 3, 0.5, {{{0.1, 0.1}, {0.2, 0.3}}},
                     PDFNormalizedPoint(0.1, 0.9), PDFNormalizedPoint(0.8, 0.2), Bytes{0, 1, 2, 250, 255}, true);
    Json coded = item.toJson();
    // Keys in declaration order, all present.
    std::vector<std::string> keys;
    // The order is read from the object itself because a plain dump() sorts the keys by name.
    for (const auto& [key, value] : coded.asObject())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "pageIndex", "kind", "normalizedRect", "text", "fontName", "fontSize",
                                        "isBold", "isItalic", "strokeColor", "fillColor", "lineWidth", "opacity",
                                        "strokes", "startPoint", "endPoint", "imageData", "includeDate"}));
    EXPECT_EQ(coded["id"].asString(), item.id().uuidString());
    EXPECT_EQ(coded["id"].asString().size(), 36u);
    // The id is written in upper case, so no lower-case hex letter may appear.
    EXPECT_EQ(coded["id"].asString().find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(coded["kind"].asString(), "arrow");
    // A rectangle is coded as two pairs, the origin and then the size, not as named fields.
    EXPECT_EQ(coded["normalizedRect"].dump(), "[[0.1,0.2],[0.3,0.4]]");
    // The five bytes were picked so that the Base64 text contains a plus sign and padding, which
    // pins the standard alphabet.
    EXPECT_EQ(coded["imageData"].asString(), "AAEC+v8=");
    EXPECT_EQ(PDFEditItem::fromJson(Json::parse(coded.dump())), item);

    // Absent optionals are left out, and read back absent (as are nulls).
    PDFEditItem plain = makeItem(PDFEditItemKind::rectangle);
    Json plainCoded = plain.toJson();
    for (const char* key : {"fillColor", "startPoint", "endPoint", "imageData"})
        EXPECT_FALSE(plainCoded.contains(key));
    EXPECT_EQ(PDFEditItem::fromJson(plainCoded), plain);
    // A null optional reads as absent, and an unknown key is ignored, so records with additional
    // fields still load. Both stay in plainCoded for the copies made below.
    plainCoded.set("fillColor", nullptr);
    plainCoded.set("somethingNew", 1);
    EXPECT_EQ(PDFEditItem::fromJson(plainCoded), plain);

    // Out-of-range values are stored as read.
    Json wild = plainCoded;
    // The constructor would have turned these into opacity 1 and page 0; decoding must not pass
    // through those limits.
    wild.set("opacity", 3);
    wild.set("pageIndex", -4);
    wild.set("normalizedRect", Json::parse("[[-1, 2], [5, -3]]"));
    PDFEditItem decoded = PDFEditItem::fromJson(wild);
    EXPECT_EQ(decoded.opacity, 3);
    EXPECT_EQ(decoded.pageIndex, -4);
    EXPECT_EQ(decoded.normalizedRect, (Rect{-1, 2, 5, -3}));

    // Unknown kinds, missing keys, bad ids and bad Base64 fail.
    for (auto [key, value] : std::vector<std::pair<std::string, Json>>{
             {"kind", "select"}, {"id", "not-a-uuid"}, {"imageData", "!!"}, {"strokeColor", Json::parse("{}")}}) {
        // A new copy for each round keeps a single bad value in play, so each throw is caused by
        // the key named in the message.
        Json broken = plainCoded;
        broken.set(key, value);
        EXPECT_THROW(PDFEditItem::fromJson(broken), JsonError) << key;
    }
    Json missing = plainCoded;
    // Unlike the four optionals, this flag has no default when its key is missing.
    missing.erase("includeDate");
    EXPECT_THROW(PDFEditItem::fromJson(missing), JsonError);

    // Equality includes the identity.
    PDFEditItem twin = PDFEditItem::fromJson(plain.toJson());
    EXPECT_EQ(twin, plain);
    // Apart from its id this item has the same contents as the plain one, so the id alone makes
    // them unequal.
    PDFEditItem other = makeItem(PDFEditItemKind::rectangle);
    EXPECT_NE(other, plain);
}
