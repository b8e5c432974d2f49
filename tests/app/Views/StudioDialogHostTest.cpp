// The window's own dialogs behind the model: Open… shows the file dialog,
// cancelling opens nothing, choosing a file opens it; closing an unsaved tab
// asks with the question dialog.
#include "app/Views/StudioViewTest.h"

using namespace tanu::studio::test;

TEST_F(StudioViewTest, WindowDialogsAnswerTheModel)
{
    tanu::app::StudioViews::installWindowDialogs(*engine, *model);
    window();
    auto* fileDialog = find<QObject>("fileDialog");
    auto* question = find<QObject>("questionDialog");
    ASSERT_TRUE(fileDialog && question);

    model->openFilePanel();
    settle();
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
