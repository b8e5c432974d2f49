// The window's dialogs behind the model's dialog interface: each request
// reaches the host, each answer its continuation, and a new request cancels
// the one still open.
#include "app/Views/StudioWindowDialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

using tanu::app::StudioWindowDialogs;

// Plays the host by hand: a signal spy collects each request as an id and a map of settings, and
// the test passes that id back with an answer. The callbacks store into optionals, so an empty one
// means that no answer has arrived yet. The steps share one dialogs object and build on each
// other, as the question is what ends the save request before it.
TEST(StudioWindowDialogsTest, AnswersReachTheirRequestsAndANewRequestCancelsTheOpenOne)
{
    StudioWindowDialogs dialogs;
    QSignalSpy requests(&dialogs, &StudioWindowDialogs::requested);
    std::optional<StudioWindowDialogs::Files> picked;
    dialogs.pickPDFs(true, std::string("Merge"), [&](StudioWindowDialogs::Files files) { picked = files; });
    ASSERT_EQ(requests.size(), 1);
    const int first = requests[0][0].toInt();
    QVariantMap request = requests[0][1].toMap();
    EXPECT_EQ(request["kind"].toString(), "open");
    EXPECT_EQ(request["acceptLabel"].toString(), "Merge");
    EXPECT_TRUE(request["multiple"].toBool());

    // Only local files come through, and only for the open request.
    dialogs.answerFiles(first + 1, {QUrl::fromLocalFile("/tmp/elsewhere.pdf")});
    EXPECT_FALSE(picked);
    dialogs.answerFiles(first, {QUrl::fromLocalFile("/tmp/a.pdf"), QUrl("https://example.com/b.pdf")});
    ASSERT_TRUE(picked);
    // Two URLs went in and only the file one is passed on.
    ASSERT_EQ(picked->size(), 1u);
    EXPECT_EQ(picked->front().string(), "/tmp/a.pdf");

    std::optional<StudioWindowDialogs::File> saved;
    dialogs.savePDF("report.pdf", "/no/such/folder", [&](StudioWindowDialogs::File file) { saved = file; });
    EXPECT_EQ(requests.last()[1].toMap()["suggestedName"].toString(), "report.pdf");
    EXPECT_EQ(requests.last()[1].toMap()["folder"].toString(), QDir::homePath()) << "a folder that is gone: home";
    std::optional<bool> discard;
    dialogs.confirmDiscard("Close?", "Unsaved", [&](bool accept) { discard = accept; });
    // Two layers of optional: the outer one filled means the callback ran, the inner one empty
    // means no file was chosen.
    ASSERT_TRUE(saved.has_value());
    EXPECT_FALSE(saved->has_value()) << "the save panel was cancelled by the question";
    EXPECT_EQ(requests.last()[1].toMap()["kind"].toString(), "question");

    dialogs.answerQuestion(requests.last()[0].toInt(), true);
    ASSERT_TRUE(discard);
    EXPECT_TRUE(*discard);
    // The id goes back to 0 once the last request is answered.
    EXPECT_EQ(dialogs.currentID(), 0);
}
