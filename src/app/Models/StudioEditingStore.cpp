/*
 * Keeps the settings of the editing tools, the two page modes, the staged image and the saved
 * signature, and announces changes through changed(). The typed setters are the single way in: the
 * Qt-facing setters convert their value and then call them, and takeSettingsOf() uses them to load
 * the tools from an existing item. Edit mode and redaction mode exclude each other, and each
 * mode's setter switches the other one off.
 */
#include "app/Models/StudioEditingStore.h"

#include "app/Models/StudioQtValues.h"

#include <utility>

namespace tanu::studio {

using core::PDFEditItemKind;

namespace {

// Both colour types hold channels as fractions from 0 to 1, so nothing is scaled to 255.
QColor qColor(const core::PDFEditColor& c)
{
    return QColor::fromRgbF(c.red, c.green, c.blue, c.alpha);
}

// QColor rounds its channels to 16 bits, so a colour that has been through it can differ slightly
// from the one that went in; do not compare the two for exact equality.
core::PDFEditColor editColor(const QColor& c)
{
    return core::PDFEditColor(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

} // namespace

StudioEditingStore::StudioEditingStore(Strokes savedSignature, QObject* parent)
    : QObject(parent), savedSignatureStrokes_(std::move(savedSignature))
{
}

// Turning this mode on ends edit mode through its setter, so that change is announced too. The two
// setters call each other but cannot loop: the nested call passes false, and switching a mode off
// never touches the other one.
void StudioEditingStore::setIsRedactionMode(bool on)
{
    isRedactionMode_ = on;
    emit changed();
    if (isRedactionMode_ && isEditMode_)
        setIsEditMode(false);
}

void StudioEditingStore::setIsEditMode(bool on)
{
    // The flag is stored before the other setter is called, since that setter looks at it to
    // decide whether there is still a mode to end.
    isEditMode_ = on;
    emit changed();
    if (isEditMode_ && isRedactionMode_)
        setIsRedactionMode(false);
}

void StudioEditingStore::setActiveEditTool(core::PDFEditTool value)
{
    assignAndAnnounce(*this, activeEditTool_, value);
}

void StudioEditingStore::setEditTextInput(std::string value)
{
    assignAndAnnounce(*this, editTextInput_, std::move(value));
}

void StudioEditingStore::setEditFontName(std::string value)
{
    assignAndAnnounce(*this, editFontName_, std::move(value));
}

void StudioEditingStore::setEditFontSize(double value)
{
    assignAndAnnounce(*this, editFontSize_, value);
}

void StudioEditingStore::setEditIsBold(bool value)
{
    assignAndAnnounce(*this, editIsBold_, value);
}

void StudioEditingStore::setEditIsItalic(bool value)
{
    assignAndAnnounce(*this, editIsItalic_, value);
}

void StudioEditingStore::setEditStrokeColor(core::PDFEditColor value)
{
    assignAndAnnounce(*this, editStrokeColor_, value);
}

void StudioEditingStore::setEditHighlightColor(core::PDFEditColor value)
{
    assignAndAnnounce(*this, editHighlightColor_, value);
}

void StudioEditingStore::setEditUseFill(bool value)
{
    assignAndAnnounce(*this, editUseFill_, value);
}

void StudioEditingStore::setEditFillColor(core::PDFEditColor value)
{
    assignAndAnnounce(*this, editFillColor_, value);
}

void StudioEditingStore::setEditLineWidth(double value)
{
    assignAndAnnounce(*this, editLineWidth_, value);
}

void StudioEditingStore::setEditStampPreset(core::PDFStampPreset value)
{
    assignAndAnnounce(*this, editStampPreset_, value);
}

void StudioEditingStore::setEditStampCustomText(std::string value)
{
    assignAndAnnounce(*this, editStampCustomText_, std::move(value));
}

void StudioEditingStore::setEditStampIncludeDate(bool value)
{
    assignAndAnnounce(*this, editStampIncludeDate_, value);
}

void StudioEditingStore::setSavedSignatureStrokes(Strokes value)
{
    assignAndAnnounce(*this, savedSignatureStrokes_, std::move(value));
}

void StudioEditingStore::setStagedImageData(std::optional<platform::SharedBytes> value)
{
    assignAndAnnounce(*this, stagedImageData_, std::move(value));
}

void StudioEditingStore::setStagedImageName(std::optional<std::string> value)
{
    assignAndAnnounce(*this, stagedImageName_, std::move(value));
}

// Loads the tool settings from an item so that the tools show what it was made with. Only the
// settings that its kind uses are taken; the others keep their values, so picking an arrow does
// not disturb the font or the text being typed.
void StudioEditingStore::takeSettingsOf(const core::PDFEditItem& item)
{
    auto strokeAndWidth = [&] {
        setEditStrokeColor(item.strokeColor);
        setEditLineWidth(item.lineWidth);
    };
    // An item without a fill switches filling off but leaves the last fill colour in place, ready
    // for when filling is switched on again.
    auto fillSettings = [&] {
        setEditUseFill(item.fillColor.has_value());
        if (item.fillColor)
            setEditFillColor(*item.fillColor);
    };
    // Text has its colour in strokeColor, so this also changes the colour that lines are drawn
    // with; the line width stays.
    auto textSettings = [&] {
        setEditTextInput(item.text);
        setEditFontName(item.fontName);
        setEditFontSize(item.fontSize);
        setEditIsBold(item.isBold);
        setEditIsItalic(item.isItalic);
        setEditStrokeColor(item.strokeColor);
    };
    switch (item.kind) {
    case PDFEditItemKind::text:
        textSettings();
        fillSettings();
        break;
    // The fill settings are left alone for these two kinds, unlike for text.
    case PDFEditItemKind::whiteout:
    case PDFEditItemKind::note:
        textSettings();
        break;
    case PDFEditItemKind::highlight:
        // The highlight has a colour setting of its own. An item without a fill colour gives its
        // stroke colour instead.
        setEditHighlightColor(item.fillColor.value_or(item.strokeColor));
        break;
    case PDFEditItemKind::ink:
    case PDFEditItemKind::arrow:
    case PDFEditItemKind::signature:
        strokeAndWidth();
        break;
    case PDFEditItemKind::rectangle:
    case PDFEditItemKind::ellipse:
        strokeAndWidth();
        fillSettings();
        break;
    case PDFEditItemKind::stamp:
        // Only the date choice is taken from the item; the preset and the custom text stay as they
        // are set.
        setEditStampIncludeDate(item.includeDate);
        break;
    case PDFEditItemKind::image:
        break;
    }
}

QString StudioEditingStore::activeEditToolText() const
{
    return qtext(core::rawValue(activeEditTool_));
}

// A name that matches no tool is ignored: the current tool stays and changed() is not emitted.
void StudioEditingStore::setActiveEditToolText(const QString& value)
{
    if (auto tool = core::pdfEditToolFromRawValue(value.toStdString()))
        setActiveEditTool(*tool);
}

QString StudioEditingStore::editStampPresetText() const
{
    return qtext(core::rawValue(editStampPreset_));
}

// An unknown preset name is ignored in the same way as an unknown tool name.
void StudioEditingStore::setEditStampPresetText(const QString& value)
{
    if (auto preset = core::pdfStampPresetFromRawValue(value.toStdString()))
        setEditStampPreset(*preset);
}

QColor StudioEditingStore::editStrokeColorQ() const
{
    return qColor(editStrokeColor_);
}

void StudioEditingStore::setEditStrokeColorQ(const QColor& color)
{
    setEditStrokeColor(editColor(color));
}

QColor StudioEditingStore::editHighlightColorQ() const
{
    return qColor(editHighlightColor_);
}

void StudioEditingStore::setEditHighlightColorQ(const QColor& color)
{
    setEditHighlightColor(editColor(color));
}

QColor StudioEditingStore::editFillColorQ() const
{
    return qColor(editFillColor_);
}

void StudioEditingStore::setEditFillColorQ(const QColor& color)
{
    setEditFillColor(editColor(color));
}

// Gives the signature as a list of strokes, each a list of maps with the keys "x" and "y", which
// is the shape that setSavedSignatureList() reads back.
QVariantList StudioEditingStore::savedSignatureList() const
{
    QVariantList strokes;
    for (const auto& stroke : savedSignatureStrokes_) {
        QVariantList points;
        for (const auto& p : stroke)
            points.append(QVariantMap{{"x", p.x}, {"y", p.y}});
        // The QVariant wrapper keeps each stroke as one entry. Appending the bare list would join
        // its points to the outer list, so strokes of 3 and 2 points would give 5 entries instead
        // of 2.
        strokes.append(QVariant(points));
    }
    return strokes;
}

// Replaces the whole signature. An entry that is not a list counts as a stroke without points, and
// a coordinate that is missing or not a number is read as 0.
void StudioEditingStore::setSavedSignatureList(const QVariantList& list)
{
    Strokes strokes;
    for (const auto& stroke : list) {
        std::vector<core::PDFNormalizedPoint> points;
        for (const auto& point : stroke.toList()) {
            auto map = point.toMap();
            points.emplace_back(map.value("x").toDouble(), map.value("y").toDouble());
        }
        // Strokes without points are dropped, so a list of one empty stroke and one of two points
        // stores a single stroke, and a list of empty strokes alone clears the signature.
        if (!points.empty())
            strokes.push_back(std::move(points));
    }
    setSavedSignatureStrokes(std::move(strokes));
}

} // namespace tanu::studio
