// The bridge between the studio model and the window's page pictures.
#include "app/Views/StudioCanvasBridge.h"
#include "app/Models/StudioTestSupport.h"

namespace tanu::studio::test {
namespace {

using BridgeTest = StudioTest;

// The search reads the pages with the window's readers, which the bridge
// lends it; with as many of them as a search takes, it opens none of its
// own. Its matches still land in page order, the first while it runs, and
// a new query makes it stale: nothing more of the first one lands.
TEST_F(BridgeTest, ASearchThroughTheWindowsReadersLandsInPageOrderAndGoesStale)
{
    auto pictures = std::make_shared<app::PagePictureSource>(8);
    app::StudioCanvasBridge bridge(*model, pictures);
    std::vector<std::string> texts(300, "Nothing here");
    texts[2] = "Needle Thread";
    for (int page : {5, 150, 299})
        texts[size_t(page)] = "Needle";
    model->openURLs({writePdf("long.pdf", texts)});
    waitIdle();

    std::vector<int> firstLanded;
    auto watch = QObject::connect(&model->search(), &StudioSearchStore::changed, [&] {
        if (firstLanded.empty() && model->search().isSearching())
            for (const auto& match : model->search().searchMatches())
                firstLanded.push_back(match.pageIndex);
    });
    model->search().setSearchQuery("needle");
    model->performSearch();
    waitIdle();
    QObject::disconnect(watch);
    EXPECT_EQ(firstLanded, std::vector<int>{2}) << "the first match lands alone, while the search runs";
    std::vector<int> pages;
    for (const auto& match : model->search().searchMatches())
        pages.push_back(match.pageIndex);
    EXPECT_EQ(pages, (std::vector<int>{2, 5, 150, 299}));
    EXPECT_FALSE(model->search().isSearching());

    ASSERT_TRUE(searchInterrupted("needle", [&] {
        model->search().setSearchQuery("thread");
        model->performSearch();
    }));
    ASSERT_EQ(model->search().searchMatchCount(), 1);
    EXPECT_EQ(model->search().searchMatches()[0].pageIndex, 2);
    EXPECT_FALSE(model->search().isSearching());
}

} // namespace
} // namespace tanu::studio::test
