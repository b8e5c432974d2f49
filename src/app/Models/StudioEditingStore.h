/*
 * Keeps one private field for each edit setting and offers it in two forms: typed accessors for
 * C++ and Qt-typed ones that the QML properties bind to. The text and number properties meet the
 * C++ side in the same fields, so neither side holds a copy that could go stale. All properties
 * share the one changed() signal, so a single emission makes QML re-read every binding on this
 * object. Code that makes an item reads the fields one by one, so settings have to be in place
 * before the item is made.
 */
#pragma once

#include "core/Models/PDFEditColor.h"
#include "core/Models/PDFEditItem.h"
#include "core/Models/PDFEditTool.h"
#include "core/Models/PDFStampPreset.h"
#include "platform/io/Bytes.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>
#include <string>
#include <vector>

namespace tanu::studio {

// What the studio edits with: whether the edit or the redaction mode is on
// (one at a time), the edit tool, and the edit inspector's values that new
// items are made from — text, font, colours, fill, line width, stamp, the
// staged image and the saved signature. Selecting an item takes its values
// over (takeSettingsOf). The model makes the items from here.
//
// Main thread only. Every assignment emits this area's own changed(), not
// the model's (equal values too): what shows the edit settings re-evaluates,
// nothing else.
class StudioEditingStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRedactionMode READ isRedactionMode WRITE setIsRedactionMode NOTIFY changed)
    Q_PROPERTY(bool isEditMode READ isEditMode WRITE setIsEditMode NOTIFY changed)
    Q_PROPERTY(QString activeEditTool READ activeEditToolText WRITE setActiveEditToolText NOTIFY changed)
    Q_PROPERTY(QString editStampPreset READ editStampPresetText WRITE setEditStampPresetText NOTIFY changed)
    Q_PROPERTY(QColor editStrokeColor READ editStrokeColorQ WRITE setEditStrokeColorQ NOTIFY changed)
    Q_PROPERTY(QColor editHighlightColor READ editHighlightColorQ WRITE setEditHighlightColorQ NOTIFY changed)
    Q_PROPERTY(QColor editFillColor READ editFillColorQ WRITE setEditFillColorQ NOTIFY changed)
    Q_PROPERTY(QVariantList savedSignatureStrokes READ savedSignatureList WRITE setSavedSignatureList NOTIFY changed)
    Q_PROPERTY(QString stagedImageName READ stagedImageNameText NOTIFY changed)
    Q_PROPERTY(QString editTextInput READ editTextInputText WRITE setEditTextInputText NOTIFY changed)
    Q_PROPERTY(QString editFontName READ editFontNameText WRITE setEditFontNameText NOTIFY changed)
    Q_PROPERTY(double editFontSize READ editFontSize WRITE setEditFontSize NOTIFY changed)
    Q_PROPERTY(bool editIsBold READ editIsBold WRITE setEditIsBold NOTIFY changed)
    Q_PROPERTY(bool editIsItalic READ editIsItalic WRITE setEditIsItalic NOTIFY changed)
    Q_PROPERTY(bool editUseFill READ editUseFill WRITE setEditUseFill NOTIFY changed)
    Q_PROPERTY(double editLineWidth READ editLineWidth WRITE setEditLineWidth NOTIFY changed)
    Q_PROPERTY(QString editStampCustomText READ editStampCustomTextText WRITE setEditStampCustomTextText NOTIFY changed)
    Q_PROPERTY(bool editStampIncludeDate READ editStampIncludeDate WRITE setEditStampIncludeDate NOTIFY changed)

  public:
    using Strokes = std::vector<std::vector<core::PDFNormalizedPoint>>;

    // Starts with the signature saved before.
    StudioEditingStore(Strokes savedSignature, QObject* parent);

    // Both modes can be off, which is also how the store starts. A false here therefore does not
    // mean that the edit mode is on; ask isEditMode() for that.
    bool isRedactionMode() const { return isRedactionMode_; }
    // Turning one mode on turns the other off.
    void setIsRedactionMode(bool on);
    bool isEditMode() const { return isEditMode_; }
    void setIsEditMode(bool on);
    // Returns a reference to the field, as the other const& getters here do. A later assignment
    // changes what the reference shows, so copy the value if the old one must outlive a setter
    // call.
    const core::PDFEditTool& activeEditTool() const { return activeEditTool_; }
    void setActiveEditTool(core::PDFEditTool value);
    const std::string& editTextInput() const { return editTextInput_; }
    void setEditTextInput(std::string value);
    const std::string& editFontName() const { return editFontName_; }
    void setEditFontName(std::string value);
    double editFontSize() const { return editFontSize_; }
    void setEditFontSize(double value);
    bool editIsBold() const { return editIsBold_; }
    void setEditIsBold(bool value);
    bool editIsItalic() const { return editIsItalic_; }
    void setEditIsItalic(bool value);
    const core::PDFEditColor& editStrokeColor() const { return editStrokeColor_; }
    void setEditStrokeColor(core::PDFEditColor value);
    const core::PDFEditColor& editHighlightColor() const { return editHighlightColor_; }
    void setEditHighlightColor(core::PDFEditColor value);
    // Tells whether editFillColor() applies. The colour is a plain value with no empty state, so
    // it reads as a real colour even while this is false.
    bool editUseFill() const { return editUseFill_; }
    void setEditUseFill(bool value);
    const core::PDFEditColor& editFillColor() const { return editFillColor_; }
    void setEditFillColor(core::PDFEditColor value);
    double editLineWidth() const { return editLineWidth_; }
    void setEditLineWidth(double value);
    const core::PDFStampPreset& editStampPreset() const { return editStampPreset_; }
    void setEditStampPreset(core::PDFStampPreset value);
    const std::string& editStampCustomText() const { return editStampCustomText_; }
    void setEditStampCustomText(std::string value);
    bool editStampIncludeDate() const { return editStampIncludeDate_; }
    void setEditStampIncludeDate(bool value);
    const Strokes& savedSignatureStrokes() const { return savedSignatureStrokes_; }
    void setSavedSignatureStrokes(Strokes value);
    // Has no QML property: QML sees a staged image only through its name. The bytes are for C++
    // callers.
    const std::optional<platform::SharedBytes>& stagedImageData() const { return stagedImageData_; }
    void setStagedImageData(std::optional<platform::SharedBytes> value);
    const std::optional<std::string>& stagedImageName() const { return stagedImageName_; }
    // Name and data are two separate optionals, and nothing in their types ties them together.
    // Code that stages, replaces or drops an image must think of both, or the name shown can
    // belong to other bytes.
    void setStagedImageName(std::optional<std::string> value);

    // The inspector shows the values of the item (those its kind has).
    void takeSettingsOf(const core::PDFEditItem& item);

    // ---- QML-facing forms -------------------------------------------------------
    QString activeEditToolText() const;
    void setActiveEditToolText(const QString& raw);
    QString editStampPresetText() const;
    void setEditStampPresetText(const QString& raw);
    // The Q forms exist because the properties are declared as QColor while the store holds
    // core::PDFEditColor. C++ callers can use the typed accessor and skip the conversion.
    QColor editStrokeColorQ() const;
    void setEditStrokeColorQ(const QColor& color);
    QColor editHighlightColorQ() const;
    void setEditHighlightColorQ(const QColor& color);
    QColor editFillColorQ() const;
    void setEditFillColorQ(const QColor& color);
    // A list of strokes, each a list of {"x", "y"} in the pad's unit square.
    QVariantList savedSignatureList() const;
    void setSavedSignatureList(const QVariantList& strokes);
    // No staged name and an empty name both come out as an empty string here. Use
    // stagedImageName() where the two must be told apart. The property has no WRITE, so QML cannot
    // assign it.
    QString stagedImageNameText() const { return QString::fromStdString(stagedImageName_.value_or("")); }
    QString editTextInputText() const { return QString::fromStdString(editTextInput_); }
    // Goes through the C++ setter, so an edit from QML and one from C++ take the same path. The
    // text is stored as UTF-8: "ş" is one unit in the QString but two bytes in the std::string, so
    // lengths differ between the two forms.
    void setEditTextInputText(const QString& value) { setEditTextInput(value.toStdString()); }
    QString editFontNameText() const { return QString::fromStdString(editFontName_); }
    void setEditFontNameText(const QString& value) { setEditFontName(value.toStdString()); }
    QString editStampCustomTextText() const { return QString::fromStdString(editStampCustomText_); }
    void setEditStampCustomTextText(const QString& value) { setEditStampCustomText(value.toStdString()); }

  signals:
    // Carries no argument, so a slot connected to it cannot tell which setting was assigned and
    // has to read those it needs.
    void changed();

  private:
    // At most one of these two flags may be true. Change them through their setters, which keep
    // that rule; writing a field directly would bypass it.
    bool isRedactionMode_ = false;
    bool isEditMode_ = false;
    core::PDFEditTool activeEditTool_ = core::PDFEditTool::text;
    std::string editTextInput_;
    std::string editFontName_ = "Helvetica";
    double editFontSize_ = 14.0;
    bool editIsBold_ = false;
    bool editIsItalic_ = false;
    core::PDFEditColor editStrokeColor_ = core::PDFEditColor::black;
    // Held apart from the stroke colour, so each has its own starting value: black for strokes, a
    // yellow for highlights.
    core::PDFEditColor editHighlightColor_ = core::PDFEditColor::yellowHighlight;
    bool editUseFill_ = false;
    core::PDFEditColor editFillColor_ = core::PDFEditColor::white;
    double editLineWidth_ = 2.5;
    core::PDFStampPreset editStampPreset_ = core::PDFStampPreset::approved;
    // Starts empty while the preset starts as approved, so the custom text has to be given before
    // a stamp can show any.
    std::string editStampCustomText_;
    bool editStampIncludeDate_ = true;
    // Filled from the constructor's argument, so it can hold strokes before anything is drawn. The
    // outer list is the strokes, the inner ones their points; an empty outer list means there is
    // no signature.
    Strokes savedSignatureStrokes_;
    // An empty optional means that no image is staged, which is not the same as staged data of
    // zero bytes.
    std::optional<platform::SharedBytes> stagedImageData_;
    std::optional<std::string> stagedImageName_;
};

} // namespace tanu::studio
