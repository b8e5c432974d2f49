/*
 * Opens one two-page PDF and then drives the view model the way a view would, with property names,
 * method names and loosely typed values instead of C++ calls. The model hands out its stores and
 * tabs as QObject pointers. What is written through a property is read back through the typed
 * accessor, and what is changed by a typed call is read back as a list or map. The steps build on
 * each other in one session, so their order matters.
 */
#include "StudioTestSupport.h"

#include <QColor>
#include <QMetaObject>
#include <QVariant>

namespace tanu::studio::test {
namespace {

using QmlFormsTest = StudioTest;

// What the views reach through Qt's property system, as QML does.
TEST_F(QmlFormsTest, PropertiesAndInvokablesByName)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "openPath",
                                          Q_ARG(QString, QString::fromStdString(writePdf("q.pdf", {"A", "B"})))));
    EXPECT_EQ(model->property("tabList").value<QList<QObject*>>().size(), 1);
    auto* tab = model->property("activeTab").value<QObject*>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->property("title").toString(), "q");
    EXPECT_EQ(tab->property("pageCount").toInt(), 2);
    // A tab on which no OCR has run reports -1, which keeps it apart from a run that found 0
    // lines.
    EXPECT_EQ(tab->property("lastOCRLineCount").toInt(), -1);

    auto* editing = model->property("editing").value<QObject*>();
    ASSERT_NE(editing, nullptr);
    auto* pages = model->property("pages").value<QObject*>();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(pages->setProperty("exportFormat", "jpeg"));
    EXPECT_EQ(model->pages().exportFormat(), core::PDFExportFormat::jpeg);
    EXPECT_TRUE(editing->setProperty("editTextInput", "Typed"));
    EXPECT_EQ(model->editing().editTextInput(), "Typed");
    // Redaction mode is switched on first so that the tool choice below has something to undo:
    // picking a tool by name turns edit mode on and redaction mode off.
    EXPECT_TRUE(editing->setProperty("isRedactionMode", true));
    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "selectEditToolByName", Q_ARG(QString, "rectangle")));
    EXPECT_EQ(editing->property("activeEditTool").toString(), "rectangle");
    EXPECT_TRUE(editing->property("isEditMode").toBool());
    EXPECT_FALSE(editing->property("isRedactionMode").toBool());

    model->addEditItem(
        *model->makeEditItem(core::PDFEditTool::rectangle, 1, {0.1, 0.1, 0.2, 0.2}, {}, std::nullopt, std::nullopt));
    auto edits = tab->property("pendingEditList").toList();
    ASSERT_EQ(edits.size(), 1);
    auto edit = edits[0].toMap();
    EXPECT_EQ(edit["kind"].toString(), "rectangle");
    EXPECT_EQ(edit["page"].toInt(), 1);
    // Nothing selects the item after it is added, so adding is what selects it.
    EXPECT_TRUE(edit["selected"].toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "deleteEditItemByID", Q_ARG(QString, edit["id"].toString())));
    EXPECT_TRUE(tab->property("pendingEditList").toList().isEmpty());

    model->addRedaction(core::RedactionRegion(platform::Uuid::random(), 0, {0.1, 0.2, 0.3, 0.4}));
    // The region was given as x, y, width, height, so the fourth number, 0.4, comes back as the
    // height.
    auto box = tab->property("redactionList").toList().at(0).toMap();
    EXPECT_DOUBLE_EQ(box["height"].toDouble(), 0.4);
    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "removeRedactionByID", Q_ARG(QString, box["id"].toString())));
    EXPECT_EQ(tab->property("pendingRedactionCount").toInt(), 0);

    ASSERT_TRUE(QMetaObject::invokeMethod(model.get(), "selectAIProviderByName", Q_ARG(QString, "openAI")));
    EXPECT_EQ(model->assistant().property("aiModel").toString(), "gpt-4o-mini");
    ASSERT_TRUE(
        QMetaObject::invokeMethod(model.get(), "compareWithTabByID", Q_ARG(QString, tab->property("id").toString())));
    waitIdle();
    // The tab is compared with itself, so no line counts as added, yet diffLines further down
    // still returns 2 lines for the two pages "A" and "B".
    EXPECT_EQ(tab->property("diffSummary").toMap()["added"].toLongLong(), 0);
    EXPECT_TRUE(tab->property("diffLines").isNull()); // an invokable, not a property
    EXPECT_TRUE(editing->setProperty("editStrokeColor", QColor::fromRgbF(1, 0, 0, 1)));
    EXPECT_EQ(model->editing().editStrokeColor(), core::PDFEditColor(1, 0, 0, 1));
    auto* tools = model->property("tools").value<QObject*>();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->setProperty("metadataDraft", QVariantMap{{"title", "T"}, {"keywords", "k"}}));
    EXPECT_EQ(model->tools().metadataDraft().title, "T");
    QVariantList stroke{QVariantMap{{"x", 0.25}, {"y", 0.5}}, QVariantMap{{"x", 0.75}, {"y", 0.5}}};
    // The QVariant around the stroke keeps it as one element of the outer list. Bare braces could
    // be taken as a copy of the stroke, and its two points would then stand where strokes are
    // expected.
    EXPECT_TRUE(editing->setProperty("savedSignatureStrokes", QVariantList{QVariant(stroke)}));
    ASSERT_EQ(model->editing().savedSignatureStrokes().size(), 1u);
    EXPECT_DOUBLE_EQ(model->editing().savedSignatureStrokes()[0][1].x, 0.75);
    QVariantList lines;
    ASSERT_TRUE(QMetaObject::invokeMethod(tab, "diffLines", Q_RETURN_ARG(QVariantList, lines), Q_ARG(bool, false)));
    EXPECT_EQ(lines.size(), 2);
}

} // namespace
} // namespace tanu::studio::test
