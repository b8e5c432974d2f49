// The edit pane over a real model on real files: its controls, what they
// call, their enabling (locked, busy, nothing selected) and its texts.
#include "app/Views/Inspector/InspectorViewTest.h"
#include "core/Editing/PDFEditCommitEngine.h"

using namespace tanu::studio::test;
using namespace tanu::core;
using tanu::studio::VORUdovarViewModel;

namespace {

// Runs the edit pane over a real model, works it with mouse and keys, and checks both the model
// and what the controls show. The helpers add items, click part of the way along a slider and type
// into fields. Style controls write a setting and, when an item is selected, that item too; items
// stay pending on the active document until they are applied in a job. Therefore the tests settle
// after a change so that the pane catches up, and wait for idle after a job before they read its
// result.
class EditInspectorViewTest : public InspectorViewTest {
  protected:
    QQuickItem* showPane() { return show("EditInspectorView {}", 324, 1500); }
    // A new item of the tool on the page, added (and so selected) as the canvas does.
    PDFEditItem addItem(PDFEditTool tool, int page = 0)
    {
        auto item = model->makeEditItem(tool, page, {0.2, 0.2, 0.3, 0.1}, {}, std::nullopt, std::nullopt);
        EXPECT_TRUE(item.has_value());
        model->addEditItem(*item);
        settle();
        // This is a copy as the item was when added; later changes have to be read through
        // selected().
        return *item;
    }
    // value() throws when nothing is selected, so this may be called only while an item is.
    PDFEditItem selected() const { return model->selectedEditItem().value(); }
    // A click at a fraction of the item's width, in its vertical middle.
    void clickAlong(const QString& name, double fraction)
    {
        QQuickItem* target = item(name);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(target, nullptr) << name.toStdString();
        // The mouse event goes to the window, so the point inside the item is first mapped to
        // scene coordinates.
        QPointF at = target->mapToScene(QPointF(target->width() * fraction, target->height() / 2));
        QTest::mouseClick(host.get(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        settle();
    }
    // Replaces the field's text by typing.
    void type(const QString& name, const QString& text)
    {
        click(name);
        // Selects the old text, so that the first typed character replaces it.
        QTest::keyClick(host.get(), Qt::Key_A, Qt::ControlModifier);
        // Only Latin-1 text can be typed this way, as toLatin1() gives 0 for other characters.
        for (QChar c : text)
            QTest::keyClick(host.get(), c.toLatin1());
        settle();
    }
};

} // namespace

TEST_F(EditInspectorViewTest, DefaultStateInBothLanguages)
{
    openDocument();
    showPane();
    EXPECT_EQ(text("editModeButton"), "Start");
    // The Text cell is unselected as well, although the hint and the style card below already
    // belong to the Text tool: edit mode has not been started.
    for (const char* tool : {"select", "text", "ellipse", "image"})
        EXPECT_FALSE(read(QString("toolCell_") + tool, "modelData").toMap().value("selected").toBool()) << tool;
    EXPECT_EQ(text("toolHint"), "Click or drag on any page to place editable vector text.");
    EXPECT_EQ(text("propertiesTitle"), "Tool Style");
    EXPECT_TRUE(visible("contentText"));
    EXPECT_EQ(text("fontSizeLabel"), "14pt");
    EXPECT_TRUE(read("strokeSwatch_0", "modelData").toMap().value("selected").toBool());
    EXPECT_TRUE(visible("fillSwitch"));
    EXPECT_FALSE(read("fillSwitch", "checked").toBool());
    EXPECT_FALSE(visible("duplicateSelected"));
    EXPECT_EQ(text("pendingTitle"), "Pending Edits (0)");
    // The alpha is compared with a tolerance because a colour channel is stored in limited
    // precision. With edits pending, the title takes another colour.
    EXPECT_NEAR(read("pendingTitle", "color").value<QColor>().alphaF(), 0.72, 0.01) << "textSecondary";
    EXPECT_FALSE(visible("clearPending"));
    EXPECT_FALSE(enabled("applyEditsButton"));
    EXPECT_FALSE(enabled("undoButton"));
    EXPECT_FALSE(enabled("redoButton"));
    EXPECT_TRUE(enabled("blankPageButton"));
    EXPECT_EQ(read("blankPageSizePicker", "displayText").toString(), "Match Current Page");

    // The pane stays open while the language changes, so its texts have to follow without being
    // built anew.
    model->setLanguage(tanu::kit::TanuLanguage::tr);
    settle();
    EXPECT_EQ(text("editModeButton"), "Başlat");
    EXPECT_EQ(text("propertiesTitle"), "Araç Ayarları");
    EXPECT_EQ(text("contentLabel"), "Metin İçeriği");
    EXPECT_EQ(text("pendingTitle"), "Bekleyen Düzenlemeler (0)");
    EXPECT_EQ(text("toolHint"), "Düzenlenebilir vektör metin eklemek için sayfaya tıklayın veya kutu çizin.");
    EXPECT_EQ(read("toolCell_ellipse", "modelData").toMap().value("title").toString(), "Elips");
    EXPECT_EQ(read("blankPageSizePicker", "displayText").toString(), "Aktif Sayfa Boyutu");
}

TEST_F(EditInspectorViewTest, ToolCellsChooseTheToolAndTheCardFollowsTheSelectedItem)
{
    openDocument();
    showPane();
    // One click on a cell both starts edit mode and chooses the tool.
    click("toolCell_ellipse");
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::ellipse);
    EXPECT_EQ(text("editModeButton"), "Active");
    EXPECT_TRUE(read("toolCell_ellipse", "modelData").toMap().value("selected").toBool());
    EXPECT_EQ(read("toolCell_ellipse", "color").value<QColor>(), QColor(0xFF, 0xA9, 0x5C));
    EXPECT_EQ(text("toolHint"), "Drag on the page to draw a crisp vector ellipse or circle.");
    EXPECT_FALSE(visible("contentText"));
    EXPECT_TRUE(visible("lineWidthSlider"));
    EXPECT_EQ(text("lineWidthLabel"), "2.5 pt");
    EXPECT_TRUE(visible("fillSwitch"));

    // Select with nothing selected: the card's title alone.
    click("toolCell_select");
    EXPECT_EQ(text("propertiesTitle"), "Tool Style");
    for (const char* section : {"contentText", "lineWidthSlider", "fillSwitch", "strokeSwatch_0", "signaturePad"})
        EXPECT_FALSE(visible(section)) << section;

    // A selected ellipse keeps its card while the Text tool is chosen.
    addItem(PDFEditTool::ellipse);
    click("toolCell_text");
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::text);
    EXPECT_EQ(text("propertiesTitle"), "Selected Element Properties");
    EXPECT_TRUE(visible("lineWidthSlider"));
    EXPECT_FALSE(visible("contentText"));
    // The hint follows the active tool while the card follows the selected item, so here the two
    // speak of different tools.
    EXPECT_EQ(text("toolHint"), "Click or drag on any page to place editable vector text.");
    ASSERT_TRUE(visible("duplicateSelected"));
    click("duplicateSelected");
    EXPECT_EQ(active().pendingEditCount(), 2);
    // The duplicate brought the count to 2. Deleting leaves 1 edit but no selection, so the card
    // returns to the tool's own style.
    click("deleteSelected");
    EXPECT_EQ(active().pendingEditCount(), 1);
    EXPECT_EQ(text("propertiesTitle"), "Tool Style");
}

TEST_F(EditInspectorViewTest, StyleControlsWriteTheSettingThenTheSelectedItemWithoutAnUndoStep)
{
    openDocument();
    showPane();
    // Nothing selected: only the setting.
    click("toolCell_highlight");
    click("highlightSwatch_2");
    EXPECT_EQ(model->editing().editHighlightColor(), PDFEditColor::highlightPalette()[2].color);

    addItem(PDFEditTool::highlight);
    // Taken after the highlight was added, so that item is already counted; the next step expected
    // is the text item.
    const auto undoDepth = active().editUndoStack().size();
    click("highlightSwatch_0");
    // A highlight takes the swatch for stroke and fill alike.
    EXPECT_EQ(selected().strokeColor, PDFEditColor(1, 0.91, 0.24, 0.42));
    EXPECT_EQ(selected().fillColor, PDFEditColor(1, 0.91, 0.24, 0.42));

    addItem(PDFEditTool::text);
    // A click close to the end is enough, since the value snaps to the nearest stop, here the
    // maximum of 56.
    clickAlong("fontSizeSlider", 0.995);
    EXPECT_EQ(model->editing().editFontSize(), 56);
    EXPECT_EQ(selected().fontSize, 56);
    EXPECT_EQ(text("fontSizeLabel"), "56pt");
    click("boldButton");
    EXPECT_TRUE(model->editing().editIsBold());
    EXPECT_TRUE(selected().isBold);
    click("strokeSwatch_2");
    EXPECT_EQ(selected().strokeColor, PDFEditColor::inkPalette()[2].color);
    type("contentText", "Paid");
    EXPECT_EQ(model->editing().editTextInput(), "Paid");
    EXPECT_EQ(selected().text, "Paid");
    // The highlight colour, size, bold, ink colour and four typed characters changed since the
    // depth was read, and none of them may add a step.
    EXPECT_EQ(active().editUndoStack().size(), undoDepth + 1) << "only the added text item is an undo step";

    addItem(PDFEditTool::rectangle);
    click("fillSwitch");
    EXPECT_EQ(selected().fillColor, PDFEditColor::white);
    // Turning the fill off empties the optional colour; it does not store a transparent one.
    click("fillSwitch");
    EXPECT_FALSE(selected().fillColor.has_value());
    // The same near the left end: the value snaps to the minimum width of 1.
    clickAlong("lineWidthSlider", 0.005);
    EXPECT_EQ(selected().lineWidth, 1);
    EXPECT_EQ(text("lineWidthLabel"), "1.0 pt");
}

TEST_F(EditInspectorViewTest, StampPresetsGiveTheSelectedStampTheirTextAndColour)
{
    openDocument();
    showPane();
    addItem(PDFEditTool::stamp);
    click("stampPreset_custom");
    EXPECT_EQ(model->editing().editStampPreset(), PDFStampPreset::custom);
    // The custom preset already has a text before the user types one, and the click copies it into
    // the selected stamp.
    EXPECT_EQ(selected().text, "REVIEWED");
    EXPECT_EQ(selected().strokeColor, PDFEditColor(0.07, 0.24, 0.56, 1));
    ASSERT_TRUE(visible("customStampText"));
    type("customStampText", "CHECKED");
    EXPECT_EQ(model->editing().editStampCustomText(), "CHECKED");
    EXPECT_EQ(selected().text, "REVIEWED") << "typing alone leaves the stamp";
    // The custom text reaches the stamp through a click on the preset, even when that preset is
    // already the chosen one.
    click("stampPreset_custom");
    EXPECT_EQ(selected().text, "CHECKED");

    // The date starts switched on, so one click turns it off for the setting and for the selected
    // stamp.
    click("includeDateSwitch");
    EXPECT_FALSE(model->editing().editStampIncludeDate());
    EXPECT_FALSE(selected().includeDate);

    model->setLanguage(tanu::kit::TanuLanguage::tr);
    settle();
    EXPECT_EQ(read("stampPreset_draft", "modelData").toMap().value("text").toString(), "TASLAK");
    // The preset writes its word in the current language into the item, so the Turkish text is
    // what the stamp now holds.
    click("stampPreset_draft");
    EXPECT_EQ(selected().text, "TASLAK");
    EXPECT_EQ(selected().strokeColor, PDFEditColor(0.9, 0.52, 0.06, 1));
    EXPECT_FALSE(visible("customStampText"));
}

TEST_F(EditInspectorViewTest, PendingEditsListSelectsRemovesClearsUndoesAndApplies)
{
    openDocument(3);
    showPane();
    addItem(PDFEditTool::text, 0);
    addItem(PDFEditTool::arrow, 2);
    // Switched on only so that the click on a row below can be seen to switch it off.
    model->editing().setIsRedactionMode(true);
    settle();
    EXPECT_EQ(text("pendingTitle"), "Pending Edits (2)");
    EXPECT_EQ(read("pendingTitle", "color").value<QColor>(), QColor(0xFF, 0xA9, 0x5C));
    // Badges count pages from 1, so the arrow on page index 2 shows S3.
    EXPECT_EQ(text("pendingBadge_0"), "S1");
    EXPECT_EQ(text("pendingBadge_1"), "S3");
    EXPECT_EQ(text("pendingLabel_1"), "Arrow");

    click("pendingRow_0");
    EXPECT_EQ(active().activePageIndex(), 0);
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::select);
    EXPECT_TRUE(model->editing().isEditMode());
    EXPECT_FALSE(model->editing().isRedactionMode());
    EXPECT_TRUE(read("pendingRow_0", "modelData").toMap().value("selected").toBool());
    EXPECT_EQ(text("propertiesTitle"), "Selected Element Properties");

    // Row 1 is the arrow; the text item in row 0 was selected by the click above.
    click("pendingRemove_1");
    EXPECT_EQ(active().pendingEditCount(), 1);
    EXPECT_TRUE(model->selectedEditItem().has_value()) << "removing another row keeps the selection";
    click("clearPending");
    EXPECT_EQ(active().pendingEditCount(), 0);
    // Clearing is an undo step of its own, so one undo brings back the item that was cleared.
    click("undoButton");
    EXPECT_EQ(active().pendingEditCount(), 1);
    ASSERT_TRUE(enabled("redoButton"));
    click("redoButton");
    EXPECT_EQ(active().pendingEditCount(), 0);
    // Leaves one edit pending again, which is the one the status counts after applying.
    click("undoButton");

    // While a job runs (read before it can finish).
    model->applyWatermarkAndPageStamps();
    ASSERT_TRUE(model->isBusy());
    EXPECT_FALSE(enabled("applyEditsButton"));
    // The spinner shows although the running job is the page stamps, not the pending edits.
    EXPECT_TRUE(visible("applySpinner"));
    EXPECT_FALSE(enabled("applyStampsButton"));
    // While the job runs the document's own buttons wait for it.
    EXPECT_FALSE(enabled("blankPageButton"));
    EXPECT_FALSE(enabled("duplicatePageButton"));
    EXPECT_FALSE(enabled("updateMetadataButton"));
    // First the job has to end, then the pane needs a moment to show its buttons enabled again.
    waitIdle();
    settle();
    ASSERT_TRUE(enabled("applyEditsButton"));
    click("applyEditsButton");
    waitIdle();
    settle();
    EXPECT_EQ(active().pendingEditCount(), 0);
    // Applying also empties the undo history of the edits, so the button has nothing to go back
    // to.
    EXPECT_FALSE(enabled("undoButton"));
    EXPECT_TRUE(enabled("blankPageButton"));
    // indexOf gives -1 when the text is absent, so other text may stand around the message.
    EXPECT_NE(text("lastEditStatus").indexOf("✓ Applied 1 vector edit(s)"), -1) << text("lastEditStatus").toStdString();
    EXPECT_TRUE(visible("lastEditStatus"));
}

TEST_F(EditInspectorViewTest, PageStampAndMetadataCards)
{
    openDocument(2);
    showPane();
    click("blankPageButton");
    // The blank page goes in after the active page 0 and becomes active at index 1. Duplicating
    // then copies that page, which the status calls page 2, to position 3.
    EXPECT_EQ(active().pageCount(), 3);
    EXPECT_EQ(active().activePageIndex(), 1);
    click("duplicatePageButton");
    EXPECT_EQ(active().pageCount(), 4);
    EXPECT_NE(text("lastEditStatus").indexOf("✓ Duplicated page 2 → #3"), -1);

    // The card starts collapsed, so its fields appear only after a click on the header.
    EXPECT_FALSE(visible("watermarkField"));
    click("pageStampsSectionHeader");
    EXPECT_TRUE(model->tools().isPageStampsExpanded());
    ASSERT_TRUE(visible("watermarkField"));
    EXPECT_EQ(text("opacityLabel"), "16%");
    // The maximum of 0.55 is not a whole number of 0.02 steps from 0.06, yet the slider has to
    // reach it exactly.
    clickAlong("opacitySlider", 0.995);
    EXPECT_DOUBLE_EQ(model->tools().watermarkOpacity(), 0.55);
    EXPECT_EQ(text("opacityLabel"), "55%");
    clickAlong("opacitySlider", 0.005);
    EXPECT_DOUBLE_EQ(model->tools().watermarkOpacity(), 0.06);
    EXPECT_EQ(text("opacityLabel"), "6%");
    type("watermarkField", "DRAFT");
    EXPECT_EQ(model->tools().watermarkText(), "DRAFT");
    click("applyStampsButton");
    waitIdle();
    settle();
    // Four pages: the two opened, the blank one and the duplicate.
    EXPECT_NE(text("lastEditStatus").indexOf("✓ Applied page stamps to 4 page(s)"), -1);

    click("metadataSectionHeader");
    ASSERT_TRUE(visible("metadata_title"));
    // The page changes above may have made the document dirty already, so typing is checked
    // against this value and not against false.
    const bool dirtyBefore = active().isDirty();
    type("metadata_title", "Board minutes");
    EXPECT_EQ(model->tools().metadataDraft().title, "Board minutes");
    // Typing fills only the draft in the tools; the metadata is read from the document itself to
    // show that it has not changed yet.
    EXPECT_NE(PDFEditCommitEngine::readMetadata(*active().document()).title, "Board minutes");
    EXPECT_EQ(active().isDirty(), dirtyBefore);
    click("updateMetadataButton");
    // No wait for idle is needed: the new title is in the document once the click returns.
    EXPECT_EQ(PDFEditCommitEngine::readMetadata(*active().document()).title, "Board minutes");
    EXPECT_TRUE(active().isDirty());
}

TEST_F(EditInspectorViewTest, LockedDocumentDisablesTheDocumentsControlsOnly)
{
    openLockedDocument();
    ASSERT_TRUE(active().isLocked());
    // Both sections are opened through the model, so that the buttons inside them can be checked.
    model->tools().setIsPageStampsExpanded(true);
    model->tools().setIsMetadataExpanded(true);
    showPane();
    EXPECT_FALSE(enabled("editModeButton"));
    EXPECT_FALSE(enabled("toolCell_text"));
    click("toolCell_ellipse");
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::text) << "a disabled cell does not react";
    for (const char* button :
         {"applyEditsButton", "blankPageButton", "duplicatePageButton", "applyStampsButton", "updateMetadataButton"})
        EXPECT_FALSE(enabled(button)) << button;
    // Controls that only write a setting stay usable on a locked document: the watermark text, the
    // ink colour and the font size.
    EXPECT_TRUE(enabled("watermarkField"));
    click("strokeSwatch_1");
    EXPECT_EQ(model->editing().editStrokeColor(), PDFEditColor::inkPalette()[1].color);
    clickAlong("fontSizeSlider", 0.005);
    EXPECT_EQ(model->editing().editFontSize(), 8);
}

TEST_F(EditInspectorViewTest, ImageToolStagesAFileAndPreviewsItOnlyWhenItDecodes)
{
    openDocument();
    QImage seal(40, 20, QImage::Format_RGB32);
    seal.fill(Qt::red);
    const auto png = dir / "seal.png";
    ASSERT_TRUE(seal.save(QString::fromStdString(png.string())));
    // The name says PNG but the bytes are plain text, so only decoding can tell the two files
    // apart.
    const auto notImage = dir / "notes.png";
    writeFileBytes(notImage, std::vector<unsigned char>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    showPane();
    // Choosing the tool through the model opens no panel, unlike the click on the cell below, so
    // the state without an image can be read first.
    model->editing().setActiveEditTool(PDFEditTool::image);
    settle();
    EXPECT_EQ(text("imageButton"), "Choose PNG / JPEG Image…");
    EXPECT_FALSE(visible("imagePreview"));

    dialogs->answerFile(png);
    click("toolCell_image"); // no image staged yet: the panel opens at once
    EXPECT_EQ(model->editing().activeEditTool(), PDFEditTool::image);
    EXPECT_EQ(text("imageButton"), "seal.png");
    EXPECT_TRUE(visible("imagePreview"));
    EXPECT_TRUE(read("imagePreview", "height").toDouble() <= 72 + 12);

    dialogs->answerFile(notImage);
    click("imageButton");
    EXPECT_EQ(text("imageButton"), "notes.png");
    // The file is staged by name even though it does not decode; only the preview disappears.
    EXPECT_FALSE(visible("imagePreview"));

    dialogs->answerCancel();
    click("imageButton");
    EXPECT_EQ(text("imageButton"), "notes.png") << "a cancelled panel changes nothing";
}
