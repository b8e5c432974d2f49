// The window's own dialogs behind the model: Open… shows the file dialog,
// cancelling opens nothing, choosing a file opens it; closing an unsaved tab
// asks with the question dialog; Save As goes through the studio's panel,
// which writes the name typed and asks before replacing a file.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

TEST_F(StudioViewTest, WindowDialogsAnswerTheModel)
{
    tanu::app::StudioViews::installWindowDialogs(*engine, *model);
    window();
    settle();
    EXPECT_FALSE(find<QObject>("fileDialog")) << "made at the first request, not at start";

    model->openFilePanel();
    settle();
    auto* fileDialog = find<QObject>("fileDialog");
    auto* question = find<QObject>("questionDialog");
    ASSERT_TRUE(fileDialog && question);
    EXPECT_TRUE(QQmlProperty::read(fileDialog, "visible").toBool());
    EXPECT_EQ(QQmlProperty::read(fileDialog, "fileMode").toInt(), 1) << "several files";
    QMetaObject::invokeMethod(fileDialog, "reject");
    settle();
    EXPECT_TRUE(model->tabs().empty());

    auto pdf = writePdf("chosen.pdf", {"Chosen"});
    model->openFilePanel();
    settle();
    QQmlProperty::write(fileDialog, "selectedFile", QUrl::fromLocalFile(QString::fromStdString(pdf.string())));
    // What the dialog reports when the user picks the file and accepts.
    QMetaObject::invokeMethod(fileDialog, "accepted");
    waitIdle();
    ASSERT_EQ(model->tabs().size(), 1u);
    EXPECT_EQ(active().titleText(), "chosen");

    model->rotatePage(0, 90);
    model->closeActiveTab();
    settle();
    EXPECT_TRUE(QQmlProperty::read(question, "visible").toBool());
    QMetaObject::invokeMethod(question, "reject");
    settle();
    EXPECT_EQ(model->tabs().size(), 1u) << "cancelled: the tab stays";
}

TEST_F(StudioViewTest, TheSavePanelWritesTheTypedNameAndAsksBeforeReplacing)
{
    tanu::app::StudioViews::installWindowDialogs(*engine, *model);
    QQuickWindow* w = window();
    auto docs = dir / "docs";
    fs::create_directories(docs / "sub");
    auto source = docs / "report.pdf";
    fs::copy_file(writePdf("made.pdf", {"Report body"}), source);
    auto other = docs / "other.pdf";
    fs::copy_file(writePdf("made-other.pdf", {"Other", "file", "twelve"}), other);
    model->openURLs({source});
    waitIdle();

    QObject* panel = nullptr;
    auto saveAs = [&] {
        model->saveActiveDocumentAs();
        settle();
        panel = find<QObject>("savePanel");
        ASSERT_TRUE(panel);
        EXPECT_TRUE(QQmlProperty::read(panel, "visible").toBool());
    };
    auto name = [&] { return find("savePanelName"); };
    auto enter = [&](const QString& typed) {
        QQmlProperty::write(name(), "text", typed);
        name()->forceActiveFocus();
        QTest::keyClick(w, Qt::Key_Return);
        settle();
    };

    // It starts in the document's folder with its name, and saves with Save.
    saveAs();
    EXPECT_EQ(text("savePanelFolder").toStdString(), docs.string());
    EXPECT_EQ(text("savePanelName"), "report.pdf");
    EXPECT_EQ(text("savePanelAccept"), "Save");
    EXPECT_EQ(read("savePanelList", "count").toInt(), 3) << "sub, other.pdf, report.pdf";

    // A typed name is written exactly, ".pdf" added; a folder name is gone into.
    enter("sub");
    EXPECT_EQ(text("savePanelFolder").toStdString(), (docs / "sub").string());
    enter("typed copy");
    EXPECT_FALSE(QQmlProperty::read(panel, "visible").toBool());
    waitIdle(); // the file is written by a job
    ASSERT_TRUE(fs::exists(docs / "sub" / "typed copy.pdf"));
    EXPECT_NE(pdftotext(docs / "sub" / "typed copy.pdf").find("Report body"), std::string::npos);
    EXPECT_EQ(active().title(), "typed copy");

    // An existing file is replaced only after the question says so.
    auto before = readFileBytes(other);
    saveAs();
    EXPECT_EQ(text("savePanelFolder").toStdString(), (docs / "sub").string()) << "the document's folder now";
    enter("../other");
    auto* question = find<QObject>("replaceQuestion");
    ASSERT_TRUE(question);
    EXPECT_TRUE(QQmlProperty::read(question, "visible").toBool());
    EXPECT_EQ(text("replaceQuestionTitle"), "“other.pdf” already exists. Do you want to replace it?");
    QTest::keyClick(w, Qt::Key_Return); // Cancel is the default
    settle();
    EXPECT_FALSE(QQmlProperty::read(question, "visible").toBool());
    EXPECT_TRUE(QQmlProperty::read(panel, "visible").toBool()) << "back in the panel";
    EXPECT_EQ(readFileBytes(other), before);
    enter("../other.pdf");
    click(find("replaceQuestionReplace"));
    EXPECT_FALSE(QQmlProperty::read(panel, "visible").toBool());
    waitIdle();
    EXPECT_NE(pdftotext(other).find("Report body"), std::string::npos);

    // Escape cancels: nothing written, the model told.
    saveAs();
    enter("");
    EXPECT_EQ(text("savePanelProblem"), "Enter a file name.");
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(QQmlProperty::read(panel, "visible").toBool());
    EXPECT_EQ(std::distance(fs::directory_iterator(docs / "sub"), fs::directory_iterator()), 1)
        << "only the typed copy";
}

TEST_F(StudioViewTest, ChoosingAnExportFolderUsesTheSamePanel)
{
    tanu::app::StudioViews::installWindowDialogs(*engine, *model);
    QQuickWindow* w = window();
    model->openURLs({writePdf("two.pdf", {"One", "Two"})});
    waitIdle();
    fs::create_directories(dir / "home" / "pictures");
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString((dir / "home").string()));
    std::shared_ptr<void> restore(nullptr, [home](void*) { qputenv("HOME", home); });
    model->exportPagesAs("png", 72);
    settle();
    auto* panel = find<QObject>("savePanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QQmlProperty::read(panel, "visible").toBool());
    EXPECT_FALSE(shown("savePanelName")) << "a folder has no name to type";
    EXPECT_EQ(text("savePanelAccept"), "Export Here");
    EXPECT_EQ(text("savePanelFolder").toStdString(), (dir / "home").string());
    // Return on a folder in the list goes into it; Export Here takes the folder shown.
    find("savePanelList")->forceActiveFocus();
    QTest::keyClick(w, Qt::Key_Down);
    QTest::keyClick(w, Qt::Key_Return);
    settle();
    EXPECT_EQ(text("savePanelFolder").toStdString(), (dir / "home" / "pictures").string());
    click(find("savePanelAccept"));
    waitIdle();
    EXPECT_FALSE(QQmlProperty::read(panel, "visible").toBool());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "home" / "pictures"), fs::directory_iterator()), 2);
}
