/*
 * Plays a small story whose second page lives in a bundle, from the download through the size and
 * hash checks and the unpacking to the loaded scene. The local server supplies good and bad
 * answers, while bundles.json states the address, size and hash to expect. Results are read from
 * four places: the manager's error, the trace records, the server's hit counts and the cache
 * folder. Frames must be stepped for a load to finish.
 */
#include <gtest/gtest.h>

#include "engine/bundles/bundle_story.h"

namespace {

using namespace bundle_test;

// GoogleTest builds a new fixture for each test, so folders and server start fresh. Inside one
// test they outlive the individual runs, which is how a second run can find what the first one
// stored.
class BundleManagerTest : public ::testing::Test {
 protected:
  // Asks for the page in its bundle and frames until the load has ended.
  engine::AsyncOperation loadPage(BundleRun& run, std::vector<std::string> variants = {"hd"}) {
    engine::Runtime::Scope scope(run.runtime());
    run.bundles().initialize();
    // Set before the load is asked for, because the active variant decides which archive is
    // fetched.
    run.bundles().setActiveVariants(std::move(variants));
    auto operation = run.bundles().loadSceneAsync("03_page", "03_Page", false);
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(run.frameUntil([&] { return operation.isDone(); }));
    run.frame();  // the scene asked for loads at the end of this frame
    return operation;
  }

  story_test::TempDir story{"bundle-story"};
  story_test::TempDir cache{"bundle-cache"};
  BundleServer server;
};

TEST_F(BundleManagerTest, FetchesTheActiveVariantOnceAndLaterRunsFindItInTheCache) {
  // The lamps have different names, so the object found in the world tells which variant was
  // loaded.
  const std::string sd = pageBundle("SdLamp");
  const std::string hd = pageBundle("HdLamp");
  server.serve("/page-sd.tar.gz", sd);
  server.serve("/page-hd.tar.gz", hd);
  writePageStory(
      story, bundlesJson({server.url("/page-sd.tar.gz"), sd}, {server.url("/page-hd.tar.gz"), hd}));
  {
    // This run is destroyed at the end of its block, so the next one can know the bundle only from
    // the cache folder.
    BundleRun run(story.path(), cache.path());
    loadPage(run, {"sd"});
    EXPECT_FALSE(run.bundles().hasError()) << run.bundles().error();
    EXPECT_EQ(run.world().activeSceneName(), "03_Page");
    EXPECT_NE(run.world().find("SdLamp"), nullptr);
    ASSERT_EQ(run.ofType("bundle_fetch_start").size(), 1u);
    EXPECT_EQ(run.ofType("bundle_fetch_start")[0]["variant"], "sd");
    ASSERT_FALSE(run.ofType("bundle_progress").empty());
    // The last progress record must account for the whole archive.
    EXPECT_EQ(run.ofType("bundle_progress").back()["received"], sd.size());
    ASSERT_EQ(run.ofType("bundle_fetch_done").size(), 1u);
    EXPECT_TRUE(run.ofType("bundle_cache_hit").empty());
  }
  EXPECT_EQ(server.hits("/page-sd.tar.gz"), 1);
  EXPECT_EQ(server.hits("/page-hd.tar.gz"), 0);

  BundleRun again(story.path(), cache.path());
  loadPage(again, {"sd"});
  EXPECT_NE(again.world().find("SdLamp"), nullptr);
  EXPECT_EQ(again.ofType("bundle_cache_hit").size(), 1u);
  EXPECT_TRUE(again.ofType("bundle_fetch_start").empty());
  // Still 1, the first run's request: the second run did not contact the server for this bundle.
  EXPECT_EQ(server.hits("/page-sd.tar.gz"), 1);
}

TEST_F(BundleManagerTest, AFailedDownloadOrCheckIsReportedAndLeavesNothingInTheCache) {
  const std::string good = pageBundle();
  // Entries are unpacked in a folder two levels below the cache root, so ../../x would become x in
  // the root, the path checked in the loop.
  const std::string escaping = tarGz({{"scenes/03_Page.json", kBundledScene}, {"../../x", "x"}});
  const std::string sceneless = tarGz({{"scenes/04_Other.json", kBundledScene}});
  server.serve("/good.tar.gz", good);
  server.serve("/escaping.tar.gz", escaping);
  server.serve("/sceneless.tar.gz", sceneless);
  // The path has no body, so a second request would get a 404. Expecting "HTTP 500" shows that the
  // first answer is the one reported.
  server.failFirst("/broken.tar.gz", 1, 500);
  // For a good archive of 300 bytes the server sends 150 and announces 300. The manifest in that
  // case says 600, so the download cannot fail for being larger than stated.
  server.truncatedBody = good.substr(0, good.size() / 2);
  // The url decides what is really sent, while the bytes give the size and hash written to the
  // manifest. Several cases work by making the two disagree.
  struct Case {
    const char* what;
    ServedVariant hd;
    std::string reason;
    bool allowHttp = true;
    bool kept = false;  // a whole, checked bundle stays in the cache
  };
  // "wrong hash" keeps the right length, so the size check passes and only the hash can fail.
  // "scene missing" is a whole archive with a matching hash, so it stays cached although the page
  // cannot load.
  const std::vector<Case> cases{
      {"refused", {"http://127.0.0.1:1/x.tar.gz", good}, "connection refused"},
      {"no answer", {server.url("/stall"), good}, "timed out"},
      {"not found", {server.url("/missing.tar.gz"), good}, "HTTP 404"},
      {"server error", {server.url("/broken.tar.gz"), good}, "HTTP 500"},
      {"truncated", {server.url("/truncated"), good + good}, "/truncated"},
      {"wrong hash", {server.url("/good.tar.gz"), std::string(good.size(), 'x')}, "SHA-256"},
      {"larger than said",
       {server.url("/good.tar.gz"), good.substr(0, 10)},
       "the 10 bundles.json says"},
      {"entry outside", {server.url("/escaping.tar.gz"), escaping}, "\"..\""},
      {"scene missing",
       {server.url("/sceneless.tar.gz"), sceneless},
       "no file scenes/03_Page.json",
       true,
       true},
      {"plain http", {server.url("/good.tar.gz"), good}, "plain http", false},
  };
  for (const Case& c : cases) {
    // Both variants get the same data. The cache is shared by all rounds, but no round stores
    // `good`, so the plain http case cannot be answered from it.
    writePageStory(story, bundlesJson(c.hd, c.hd));
    BundleRun run(story.path(), cache.path(), c.allowHttp);
    loadPage(run);
    EXPECT_TRUE(run.bundles().hasError()) << c.what;
    EXPECT_NE(run.bundles().error().find(c.reason), std::string::npos)
        << c.what << ": " << run.bundles().error();
    const auto failed = run.ofType("bundle_fetch_failed");
    ASSERT_EQ(failed.size(), 1u) << c.what;
    EXPECT_EQ(failed[0]["reason"], run.bundles().error());
    // The scene loaded when the run was set up stays active after a failure.
    EXPECT_EQ(run.world().activeSceneName(), "01_Intro") << c.what;
    EXPECT_EQ(std::filesystem::exists(cache.path() / "03_page" /
                                      ("hd-" + engine::sha256Hex(bytesOf(c.hd.bytes)).value())),
              c.kept)
        << c.what;
    // Only the partial folders' parent may be left, never a file outside the cache.
    EXPECT_FALSE(std::filesystem::exists(cache.path() / "x")) << c.what;
    // The next initialize clears the error for a new attempt.
    engine::Runtime::Scope scope(run.runtime());
    run.bundles().initialize();
    EXPECT_FALSE(run.bundles().hasError()) << c.what;
  }
}

TEST_F(BundleManagerTest, FramesGoOnWhileAServerHoldsItsAnswer) {
  const std::string good = pageBundle();
  writePageStory(story, bundlesJson({server.url("/stall"), good}, {server.url("/stall"), good}));
  BundleRun run(story.path(), cache.path());
  const auto started = std::chrono::steady_clock::now();
  loadPage(run);
  const auto waited = std::chrono::steady_clock::now() - started;
  // The run's download timeout is 300 ms. The lower bound leaves some slack, yet still shows that
  // the load waited and did not fail at once.
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  // At a millisecond a frame, a blocked frame loop would have run only a handful.
  EXPECT_GT(run.frames, 50);
}

}  // namespace
