// The inspector column: its pane buttons, their captions and highlight, and
// the pane it hosts.
#include "app/Views/Inspector/InspectorPanes.h"
#include "app/Views/Inspector/InspectorViewTest.h"

using namespace tanu::studio::test;
using tanu::app::InspectorPanes;

namespace {

// Collects the captions in button order. A tab without a title adds an empty string, so the list
// keeps its length and the comparison shows which button lacks one.
QStringList titles(const QVariantList& tabs)
{
    QStringList list;
    for (const auto& tab : tabs)
        list << tab.toMap().value("title").toString();
    return list;
}

} // namespace

TEST(InspectorPanesTest, ButtonsInOrderWithCaptionsOfTheInterfaceLanguageAndTheirPanes)
{
    InspectorPanes panes;
    // The language is shared static state, so it is set explicitly before any caption is read.
    tanu::kit::TanuLanguage::setCurrent(tanu::kit::TanuLanguage::en);
    const QVariantList tabs = panes.tabs();
    ASSERT_EQ(tabs.size(), 6);
    EXPECT_EQ(titles(tabs), QStringList({"Edit", "Pages", "Compress & OCR", "Redact & Lock", "Diff", "AI"}));
    // Three parallel lists: the same index in each belongs to the same button, so a swapped icon
    // or pane fails even when the ids are right.
    QStringList ids, icons, types;
    for (const auto& tab : tabs) {
        ids << tab.toMap().value("id").toString();
        icons << tab.toMap().value("iconName").toString();
        types << tab.toMap().value("paneType").toString();
    }
    EXPECT_EQ(ids, QStringList({"edit", "organize", "compressOCR", "securityRedact", "diff", "aiAssistant"}));
    EXPECT_EQ(icons, QStringList({"pencil.and.outline", "square.grid.2x2", "doc.text.magnifyingglass", "lock.shield",
                                  "arrow.left.arrow.right.square", "sparkles"}));
    EXPECT_EQ(types, QStringList({"EditInspectorView", "OrganizeInspectorView", "CompressionOCRInspectorView",
                                  "SecurityRedactInspectorView", "DiffInspectorView", "AIAssistantInspectorView"}));
    // Captions are looked up on each call of tabs(). The same object therefore answers in Turkish
    // now, while the list fetched earlier keeps its English texts.
    tanu::kit::TanuLanguage::setCurrent(tanu::kit::TanuLanguage::tr);
    EXPECT_EQ(titles(panes.tabs()),
              QStringList({"Düzenle", "Sayfalar", "Sıkıştır & OCR", "Sansür & Kilit", "Fark", "Yapay Zeka"}));
    // Put back so that tests running later in the same process don't inherit Turkish.
    tanu::kit::TanuLanguage::setCurrent(tanu::kit::TanuLanguage::en);

    // An unknown id gives an empty type and an empty URL; there is no default pane to fall back
    // on.
    EXPECT_EQ(panes.paneType("nothing"), "");
    EXPECT_TRUE(panes.paneUrl("nothing").isEmpty());
    EXPECT_EQ(InspectorPanes::accentColor(), QColor(0xFF, 0xA9, 0x5C));
}

TEST_F(InspectorViewTest, ColumnHighlightsTheSelectedPaneAndFollowsClicksAndTheModel)
{
    openDocument();
    auto* column = show("ToolsInspectorView { height: 700 }", 348, 700);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->width(), 348);

    // Nothing has been clicked yet, so this is the initial selection: the edit button is
    // highlighted and its pane is loaded.
    EXPECT_TRUE(read("inspectorTab_edit", "selected").toBool());
    EXPECT_EQ(text("inspectorTabTitle_edit"), "Edit");
    EXPECT_EQ(read("inspectorPane", "paneType").toString(), "EditInspectorView");

    click("inspectorTab_diff");
    // The click has to change the model as well as the button's look, because the last part of
    // this test drives the same highlight from the model alone.
    EXPECT_EQ(model->selectedInspector(), tanu::studio::PDFInspectorTab::diff);
    EXPECT_TRUE(read("inspectorTab_diff", "selected").toBool());
    // A selected button is filled with white at 16% opacity, and its caption takes the accent
    // colour.
    EXPECT_EQ(read("inspectorTab_diff", "color").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.16));
    EXPECT_EQ(read("inspectorTabTitle_diff", "color").value<QColor>(), InspectorPanes::accentColor());
    EXPECT_FALSE(read("inspectorTab_edit", "selected").toBool());
    // Only the alpha is compared, since a fully transparent fill looks the same whatever its
    // colour.
    EXPECT_EQ(read("inspectorTab_edit", "color").value<QColor>().alpha(), 0);
    EXPECT_EQ(read("inspectorPane", "paneType").toString(), "DiffInspectorView");

    // Clicking the selected button again changes nothing.
    click("inspectorTab_diff");
    EXPECT_EQ(model->selectedInspector(), tanu::studio::PDFInspectorTab::diff);

    // A change made elsewhere moves the highlight without a click.
    model->setSelectedInspector(tanu::studio::PDFInspectorTab::organize);
    // Lets the views catch up with the model before the highlight and the hosted pane are read.
    settle();
    EXPECT_TRUE(read("inspectorTab_organize", "selected").toBool());
    EXPECT_FALSE(read("inspectorTab_diff", "selected").toBool());
    EXPECT_EQ(read("inspectorPane", "paneType").toString(), "OrganizeInspectorView");
}

TEST_F(InspectorViewTest, ColumnCaptionsFollowTheInterfaceLanguage)
{
    // Set before the column is created, so its first captions must already be Turkish.
    tanu::kit::TanuLanguage::setCurrent(tanu::kit::TanuLanguage::tr);
    openDocument(1);
    show("ToolsInspectorView { height: 500 }", 348, 500);
    const QStringList ids{"edit", "organize", "compressOCR", "securityRedact", "diff", "aiAssistant"};
    QStringList shown;
    // A missing button fails inside text() and adds an empty string, so the list below also shows
    // which one was absent.
    for (const auto& id : ids)
        shown << text("inspectorTabTitle_" + id);
    EXPECT_EQ(shown, QStringList({"Düzenle", "Sayfalar", "Sıkıştır & OCR", "Sansür & Kilit", "Fark", "Yapay Zeka"}));
}

TEST_F(InspectorViewTest, WindowShowsTheColumnForEveryOpenTabLockedIncludedWhileItIsVisible)
{
    QQuickWindow* w = window();
    ASSERT_NE(w, nullptr);
    host.reset(); // the window is its own host
    // The inherited item() starts from the host, which was just released, so the search starts
    // from the window's own content. isVisible() also takes hidden parents into account: a button
    // that still exists in a hidden column counts as not shown.
    auto tabButton = [&] {
        std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == "inspectorTab_edit")
                return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = walk(child))
                    return found;
            return nullptr;
        };
        QQuickItem* found = walk(w->contentItem());
        return found && found->isVisible();
    };
    EXPECT_FALSE(tabButton()) << "no column without a tab";
    openLockedDocument();
    settle(100);
    EXPECT_TRUE(tabButton()) << "a locked document has its column";
    // The tab stays open here, so only the visibility setting can take the column away.
    model->setIsInspectorVisible(false);
    settle();
    EXPECT_FALSE(tabButton());
}
