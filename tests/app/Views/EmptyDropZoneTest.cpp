// The empty drop zone and the file drop: only absolute URLs of local files
// are taken.
#include "app/Views/StudioFileDrop.h"
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;
using tanu::app::StudioFileDrop;

// Checks which dropped URLs are accepted and what becomes of the files behind them. The first test
// runs the static URL filter alone over a table; the others use a real model, and a window where
// the drop zone itself is tested. Opening files is background work, so tabs are counted only after
// the model is idle. Panel answers are queued before the click that asks for them.
TEST(StudioFileDropTest, OnlyAbsoluteLocalFileUrlsAreTaken)
{
    struct Case {
        const char* url;
        const char* file; // nullptr: refused
    };
    // Each URL is passed alone, so a refusal has to give an empty list. Percent escapes are
    // decoded as UTF-8: %C3%A7 becomes the one letter ç. The host localhost counts as this
    // machine, any other host in the table does not.
    for (const Case& c : std::initializer_list<Case>{
             {"file:///tmp/a.pdf", "/tmp/a.pdf"},
             {"file:///tmp/with%20space%C3%A7.pdf", "/tmp/with spaceç.pdf"},
             {"file://localhost/tmp/a.pdf", "/tmp/a.pdf"},
             {"file:a.pdf", nullptr},
             {"a.pdf", nullptr},
             {"../etc/a.pdf", nullptr},
             {"file://otherhost/share/a.pdf", nullptr},
             {"https://example.com/a.pdf", nullptr},
             {"ftp://example.com/a.pdf", nullptr},
             {"data:application/pdf;base64,JVBERg==", nullptr},
             {"file:///tmp/a.pdf?x=1", nullptr},
             {"", nullptr},
         }) {
        auto files = StudioFileDrop::localFiles({QUrl(QString::fromUtf8(c.url))});
        if (c.file) {
            // Stops the test before front() is called on an empty list.
            ASSERT_EQ(files.size(), 1u) << c.url;
            EXPECT_EQ(files.front().string(), c.file) << c.url;
        } else {
            EXPECT_TRUE(files.empty()) << c.url << " was taken";
        }
    }
}

TEST_F(StudioViewTest, ADropOpensTheLocalPdfsAndIgnoresTheRest)
{
    auto pdf = writePdf("dropped.pdf", {"Dropped"});
    auto text = dir / "notes.txt";
    tanu::test::writeFileBytes(text, {'h', 'i'});
    StudioFileDrop drop(*model);

    // With neither URL usable, one remote and one relative, the drop itself reports false.
    EXPECT_FALSE(drop.drop({QUrl("https://example.com/a.pdf"), QUrl("dropped.pdf")}));
    waitIdle();
    EXPECT_TRUE(model->tabs().empty());

    // One PDF is enough for the drop to be taken; the text file beside it opens no tab.
    EXPECT_TRUE(drop.drop({QUrl::fromLocalFile(QString::fromStdString(text.string())),
                           QUrl::fromLocalFile(QString::fromStdString(pdf.string()))}));
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(active().titleText(), "dropped");

    // The same file again activates its tab.
    EXPECT_TRUE(drop.drop({QUrl::fromLocalFile(QString::fromStdString(pdf.string()))}));
    waitIdle();
    EXPECT_EQ(model->tabs().size(), 1u);
}

TEST_F(StudioViewTest, DropZoneOutlineFollowsTheDragAndItsButtonsAskForFiles)
{
    window();
    ASSERT_TRUE(shown("emptyDropZone"));
    EXPECT_FALSE(shown("tabStrip"));
    EXPECT_EQ(read("dropOutline", "lit").toBool(), false);
    // The outline follows a flag in the model, so no real drag is needed here.
    model->setIsDropTargeted(true);
    settle(10);
    EXPECT_EQ(read("dropOutline", "lit").toBool(), true);
    model->setIsDropTargeted(false);

    auto pdf = writePdf("picked.pdf", {"Picked"});
    dialogs->answerFiles({pdf});
    click(find("dropZoneOpen"));
    waitIdle();
    ASSERT_EQ(dialogs->requests().size(), 1u);
    EXPECT_EQ(dialogs->requests()[0].panel, "pickPDFs");
    EXPECT_TRUE(dialogs->requests()[0].allowsMultiple);
    // The panel allowed several files, but one was answered, so one tab opens and takes the place
    // of the drop zone.
    ASSERT_EQ(model->tabs().size(), 1u);
    settle();
    EXPECT_FALSE(shown("emptyDropZone"));
    EXPECT_TRUE(shown("tabStrip"));
}

TEST_F(StudioViewTest, DropZoneMergeAndImagesOpenTheirPanels)
{
    window();
    click(find("dropZoneImages")); // cancelled: nothing happens
    click(find("dropZoneMerge"));
    ASSERT_EQ(dialogs->requests().size(), 2u);
    EXPECT_EQ(dialogs->requests()[0].panel, "pickImages");
    EXPECT_TRUE(model->tabs().empty());
}
