/*
 * Exercises a store that keeps file bookmarks in preferences under standardized paths and tracks
 * which locations have been started. The tests go through the store and then look either at the
 * raw preference entry or at the counters of a fake access pair that replaces the real start and
 * stop. A successful start is recorded until a stop, a removal of the bookmark or a stop of
 * everything ends it.
 */
#include "kit/System/Permissions/TanuSecurityBookmarkStore.h"
#include "platform/bookmark/FileBookmark.h"
#include "platform/io/FileIO.h"
#include "platform/paths/Paths.h"
#include "platform/prefs/Preferences.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <thread>

using namespace tanu::kit;
using tanu::platform::Json;
using tanu::platform::Preferences;
namespace fs = std::filesystem;

namespace {

// Counts starts and stops; a path named "refused" never starts. `concurrent`
// is the most starts of one path that were running at the same moment; each
// start waits a little for a second one to show how the store behaves.
struct CountingAccess {
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::string, int> starts, stops, running;
    int concurrent = 0;

    TanuSecurityBookmarkStore::ScopedAccess access()
    {
        // Both callbacks capture this, so the object must stay at its address and outlive the
        // store that holds them.
        return {[this](const fs::path& location) {
                    std::unique_lock guard(lock);
                    ++starts[location.string()];
                    concurrent = std::max(concurrent, ++running[location.string()]);
                    changed.notify_all();
                    // Waiting releases the lock, which lets a second start of the same path enter
                    // and raise its running count to 2. Without a second one the wait ends after
                    // 50 ms, so a store that serializes starts leaves concurrent at 1.
                    changed.wait_for(guard, std::chrono::milliseconds(50),
                                     [&] { return running[location.string()] > 1; });
                    --running[location.string()];
                    return location.filename() != "refused";
                },
                [this](const fs::path& location) {
                    std::lock_guard guard(lock);
                    ++stops[location.string()];
                }};
    }
};

fs::path makeFolder(const fs::path& path)
{
    fs::create_directories(path);
    return path;
}

struct BookmarkFixture : ::testing::Test {
    const fs::path home = tanu::platform::paths::homeDirectory();
    Preferences defaults{"com.tanuforge.test.bookmarks." +
                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    CountingAccess counting;
    // Members are built in order and destroyed in reverse, so defaults and counting exist before
    // the store and are still alive while it is destroyed.
    TanuSecurityBookmarkStore store{"bookmarks", defaults, counting.access()};
};

} // namespace

TEST_F(BookmarkFixture, KeysAreStandardizedPathsAndWrongShapesReadAsEmpty)
{
    makeFolder(home / "Desktop");
    makeFolder(home / "Documents");
    EXPECT_TRUE(store.savedPaths().empty());

    defaults.set("bookmarks", Json::Object{{"/x", "not bytes"}});
    EXPECT_TRUE(store.savedPaths().empty()) << "a value that is not bytes empties the entry";
    // Home is expanded, the .. is folded and the trailing slash dropped, so the key is the
    // absolute Desktop path.
    store.saveBookmark("~/Documents/../Desktop/");
    EXPECT_TRUE(store.hasBookmark("~/Desktop"));
    EXPECT_TRUE(store.hasBookmark((home / "Desktop").string()));
    EXPECT_EQ(store.savedPaths(), std::vector<std::string>{(home / "Desktop").string()});
    ASSERT_TRUE(defaults.dictionary("bookmarks"));
    EXPECT_EQ(defaults.dictionary("bookmarks")->size(), 1u) << "the wrong-shaped entry was replaced";

    store.saveBookmark(home / "Documents");
    EXPECT_EQ(store.savedPaths(),
              (std::vector<std::string>{(home / "Desktop").string(), (home / "Documents").string()}));

    EXPECT_THROW(store.saveBookmark(home / "missing"), tanu::platform::FileBookmarkError);
    EXPECT_FALSE(store.hasBookmark("~/missing"));

    defaults.set("bookmarks", "text");
    EXPECT_TRUE(store.savedPaths().empty());
}

TEST_F(BookmarkFixture, AReplacedFileIsRenewedAndAVanishedOneNoLongerResolves)
{
    const fs::path folder = makeFolder(home / "Reports");
    const fs::path file = folder / "q1.pdf";
    tanu::platform::writeFileAtomically(file, std::string_view("one"));
    store.saveBookmark(file);
    store.saveBookmark(folder);
    // Index 1 is the file although it was saved first: entries are ordered by path, and the
    // folder's path is a prefix of the file's.
    const auto before = Preferences::bytesOf(defaults.dictionary("bookmarks")->at(1).second);
    EXPECT_EQ(store.resolveBookmark(file.string()), file);
    EXPECT_EQ(Preferences::bytesOf(defaults.dictionary("bookmarks")->at(1).second), before) << "nothing to renew";

    // A save that writes a new file: same path, another inode.
    tanu::platform::writeFileAtomically(file, std::string_view("two"));
    // The old bytes still resolve, only marked stale; the store's own resolve is what rewrites
    // them.
    ASSERT_TRUE(tanu::platform::resolveFileBookmark(*before)->isStale);
    EXPECT_EQ(store.resolveBookmark(file.string()), file);
    const auto renewed = Preferences::bytesOf(defaults.dictionary("bookmarks")->at(1).second);
    EXPECT_NE(renewed, before);
    EXPECT_FALSE(tanu::platform::resolveFileBookmark(*renewed)->isStale);

    fs::remove(file);
    EXPECT_FALSE(store.resolveBookmark(file.string()));
    EXPECT_TRUE(store.hasBookmark(file.string())) << "an unresolvable entry stays";
    EXPECT_EQ(store.resolveAllBookmarks(), std::vector<fs::path>{folder});
    EXPECT_FALSE(tanu::platform::resolveFileBookmark({'{', '}'}));
}

TEST_F(BookmarkFixture, EachLocationIsStartedOnceAndStoppedOnce)
{
    const fs::path a = makeFolder(home / "a");
    const fs::path refused = makeFolder(home / "refused");
    store.saveBookmark(a);
    store.saveBookmark(refused);

    EXPECT_EQ(store.startAccessing("~/a"), a);
    EXPECT_EQ(store.startAccessing(a.string() + "/"), a);
    EXPECT_EQ(counting.starts[a.string()], 1) << "the second start returns the recorded location";
    EXPECT_EQ(store.startAccessing(refused.string()), refused) << "returned although its access did not start";
    // A stop without a recorded start does nothing, whether the start was refused or never asked
    // for.
    store.stopAccessing(refused.string());
    store.stopAccessing((home / "never").string());
    EXPECT_TRUE(counting.stops.empty());

    EXPECT_EQ(store.startAccessingAllSavedBookmarks(), (std::vector<fs::path>{a, refused}));
    EXPECT_EQ(counting.starts[a.string()], 1);
    // The folder a is still running and isn't started again; the refused location has no record,
    // so it is tried a second time.
    EXPECT_EQ(counting.starts[refused.string()], 2);

    store.removeBookmark("~/a");
    EXPECT_EQ(counting.stops[a.string()], 1);
    EXPECT_FALSE(store.resolveBookmark(a.string()));
    store.stopAccessingAll();
    // size() counts paths, and operator[] adds a zero entry for a path it is asked about, so the
    // stops of refused must not be read before this.
    EXPECT_EQ(counting.stops.size(), 1u) << "the refused location was never recorded";

    EXPECT_THROW(store.withScopedAccess(a, []() -> int { throw std::runtime_error("body"); }), std::runtime_error);
    EXPECT_EQ(store.withScopedAccess(a, [] { return 7; }), 7);
    // One earlier start plus two scoped runs gives 3, and the removal's stop plus two gives 3, so
    // the throwing body is stopped as well. The bookmark of a is gone by now: scoped access
    // doesn't need one.
    EXPECT_EQ(counting.starts[a.string()], 3);
    EXPECT_EQ(counting.stops[a.string()], 3);

    const auto fileSystem = TanuSecurityBookmarkStore::fileSystemAccess();
    EXPECT_TRUE(fileSystem.start(a));
    EXPECT_FALSE(fileSystem.start(home / "missing"));
}

TEST_F(BookmarkFixture, ConcurrentStartsOfOneBookmarkStartItOnce)
{
    const fs::path shared = makeFolder(home / "shared");
    store.saveBookmark(shared);
    for (int round = 0; round < 5; ++round) {
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        std::vector<std::optional<fs::path>> results(8);
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                ++ready;
                // Spinning until all eight threads are up makes their starts overlap as closely as
                // possible.
                while (ready < 8) {
                    std::this_thread::yield();
                }
                // Even and odd threads spell the same location differently, so the store must
                // compare standardized keys. Each thread writes only its own slot of the presized
                // vector.
                results[t] = store.startAccessing(t % 2 ? "~/shared" : shared.string());
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (const auto& result : results) {
            EXPECT_EQ(result, shared);
        }
        EXPECT_EQ(counting.concurrent, 1);
        // One stop ends what eight calls shared: callers are not counted.
        store.stopAccessing(shared.string());
        EXPECT_EQ(counting.starts[shared.string()], round + 1);
        EXPECT_EQ(counting.stops[shared.string()], round + 1) << "every start is stopped";
    }
}
