/*
 * Runs bundled scene loads from end to end: the device memory picks a variant, a loader fetches
 * the archive from a test server, and the world changes to the scene inside it. The fixture holds
 * the story folder, the cache folder and the server, and a test starts one or more runs over them.
 * The page is published first, then a run starts, then a loader or controller is added, and frames
 * are stepped until a flag, a log line, an event or the active scene shows the outcome.
 * LoadVariantScene is called inside a Runtime::Scope of its run.
 */
#include <gtest/gtest.h>

#include "engine/bundles/bundle_story.h"
#include "lorekit/lorekit_controller.h"
#include "scenes/load_variants.h"

namespace {

using namespace bundle_test;
using Quality = LoadVariants::AssetQuality;
using Brimwood::Lorekit::LorekitController;

class LoadVariantsTest : public ::testing::Test {
 protected:
  // Both entries given to bundlesJson name the same address and the same bytes, so the hit counts
  // on /page.tar.gz do not depend on which entry a loader picks.
  void serveGoodPage() {
    const std::string page = pageBundle();
    server.serve("/page.tar.gz", page);
    writePageStory(
        story, bundlesJson({server.url("/page.tar.gz"), page}, {server.url("/page.tar.gz"), page}));
  }
  // The scope ends on return, so a caller that starts a load opens its own. The world's object
  // holds the component; a test that steps past a scene change keeps it in a Ref instead of this
  // raw pointer.
  static LoadVariants* addLoader(BundleRun& run, const std::string& name = "loader") {
    engine::Runtime::Scope scope(run.runtime());
    return run.world().createObject(name)->AddComponent<LoadVariants>();
  }
  std::vector<std::string> infoLines(BundleRun& run) { return lines_[&run]; }
  // Call this before the action whose lines are wanted, since earlier lines are not replayed. The
  // sink keeps references to the fixture and the run, and stores Info lines under the run's
  // address.
  void captureLog(BundleRun& run) {
    run.runtime().log().addSink([this, &run](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Info) lines_[&run].emplace_back(message);
    });
  }

  story_test::TempDir story{"variants-story"};
  story_test::TempDir cache{"variants-cache"};
  BundleServer server;

 private:
  // Keyed by address, so two runs in one test keep separate lines. Runs are locals of the test
  // body and are gone before the fixture, so no sink writes here after the map is destroyed.
  std::map<BundleRun*, std::vector<std::string>> lines_;
};

TEST_F(LoadVariantsTest, TheDeviceMemoryChoosesTheVariantWith513MegabytesTheFirstForHd) {
  serveGoodPage();
  // The two middle cases sit on either side of the limit: 512 still gives "sd" and 513 is the
  // first to give "hd".
  const std::vector<std::pair<uint64_t, const char*>> cases{
      {256, "sd"}, {512, "sd"}, {513, "hd"}, {4096, "hd"}};
  for (const auto& [memoryMb, variant] : cases) {
    // Each case needs a run of its own, because the memory reading is kept for the whole run.
    BundleRun run(story.path(), cache.path(), true, memoryMb);
    LoadVariants* loader = addLoader(run);  // it decides when it wakes
    EXPECT_EQ(loader->activeVariants, std::vector<std::string>{variant}) << memoryMb;
    EXPECT_TRUE(loader->alreadyInitialized);
  }
}

TEST_F(LoadVariantsTest, TheMemoryIsReadOncePerRunAndEveryLoaderOfTheRunHoldsTheSameVariant) {
  serveGoodPage();
  BundleRun run(story.path(), cache.path(), true, 512);
  addLoader(run, "first");
  // The first loader has already read 512 when the device is changed here, so the later loader and
  // quality() must both still answer from that reading.
  auto& platform = static_cast<engine::HeadlessPlatform&>(run.runtime().platform());
  platform.device().systemMemoryMb = 8192;  // a later reading would say "hd"
  LoadVariants* later = addLoader(run, "later");
  EXPECT_EQ(later->activeVariants, std::vector<std::string>{"sd"});
  EXPECT_EQ(LoadVariants::quality(run.runtime()), Quality::SD);

  // Same folders, new run: 8192 is read afresh, so the kept choice belongs to the run and not to
  // the process or the cache folder.
  BundleRun nextRun(story.path(), cache.path(), true, 8192);
  EXPECT_EQ(addLoader(nextRun)->activeVariants, std::vector<std::string>{"hd"});
}

TEST_F(LoadVariantsTest, ALoaderThatHasNotWokenDecidesBeforeItsLoadStarts) {
  serveGoodPage();
  BundleRun run(story.path(), cache.path(), true, 300);
  engine::Runtime::Scope scope(run.runtime());
  engine::GameObject* asleep = run.world().createObject("asleep");
  // Switched off before the component is added, so the loader does not wake. LoadVariantScene then
  // has to make the choice itself, and 300 MB gives "sd".
  asleep->SetActive(false);
  auto* loader = asleep->AddComponent<LoadVariants>();
  ASSERT_FALSE(loader->alreadyInitialized);
  loader->LoadVariantScene("03_page", "03_Page");
  EXPECT_EQ(loader->activeVariants, std::vector<std::string>{"sd"});
  EXPECT_TRUE(loader->IsDownloading());
  EXPECT_FALSE(loader->IsComplete());
}

TEST_F(LoadVariantsTest, ASuccessfulLoadLogsOneFinishedLineAndReplacesTheScene) {
  serveGoodPage();
  BundleRun run(story.path(), cache.path());
  captureLog(run);
  // The loader is destroyed with the scene it replaces. The Ref turns false then, which the second
  // sink below tests before it reads the flags.
  engine::Ref<LoadVariants> loader = addLoader(run);
  {
    engine::Runtime::Scope scope(run.runtime());
    loader->LoadVariantScene("03_page", "03_Page");
    EXPECT_TRUE(loader->IsDownloading());
    EXPECT_FALSE(loader->IsComplete());
  }
  // The flags as the line is written: the loader goes with its scene at the end of that frame.
  bool finishedFlags = false;
  run.runtime().log().addSink([&](engine::LogLevel, std::string_view message) {
    if (message.starts_with("Finished loading scene"))
      finishedFlags = loader && loader->IsComplete() && !loader->IsDownloading();
  });
  // The sink reads the flags while these frames run; checking them after the scene change would be
  // too late, as the loader is gone.
  ASSERT_TRUE(run.frameUntil([&] { return run.world().activeSceneName() == "03_Page"; }));
  EXPECT_TRUE(finishedFlags);
  EXPECT_NE(run.world().find("BundledLamp"), nullptr);
  std::vector<std::string> finished;
  for (const auto& line : infoLines(run))
    if (line.starts_with("Finished loading scene ")) finished.push_back(line);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0].starts_with("Finished loading scene 03_Page in ")) << finished[0];
  EXPECT_TRUE(finished[0].ends_with(" seconds")) << finished[0];
}

TEST_F(LoadVariantsTest, AManifestFailureClearsBothFlagsAndAsksForNoScene) {
  serveGoodPage();
  BundleRun run(story.path(), cache.path());
  captureLog(run);
  engine::Ref<LoadVariants> loader = addLoader(run);
  // Broken after the run and its loader exist, so the failure is met by the load itself and not at
  // startup.
  story.write("bundles.json", "{ broken");
  {
    engine::Runtime::Scope scope(run.runtime());
    loader->LoadVariantScene("03_page", "03_Page");
  }
  // The download flag falling while IsComplete stays false is how a failed load looks from
  // outside.
  ASSERT_TRUE(run.frameUntil([&] { return !loader->IsDownloading(); }));
  EXPECT_FALSE(loader->IsComplete());
  // A scene change asked for by mistake would happen in a later frame, so a few more are run
  // before the scene name is checked.
  for (int i = 0; i < 5; ++i) run.frame();
  EXPECT_EQ(run.world().activeSceneName(), "01_Intro");
  EXPECT_EQ(server.hits("/page.tar.gz"), 0);
  EXPECT_TRUE(run.ofType("bundle_fetch_start").empty());
  for (const auto& line : infoLines(run)) EXPECT_FALSE(line.starts_with("Finished loading scene"));
}

TEST_F(LoadVariantsTest, TheControllerFetchesABundledSceneThroughItsLoaderAndRetriesAfterAFailure) {
  serveGoodPage();
  // One 503 and then normal service: the first fetch fails and the second succeeds, which gives
  // the two hits counted below.
  server.failFirst("/page.tar.gz", 1, 503);
  BundleRun run(story.path(), cache.path());
  engine::Ref<LoadVariants> own;
  engine::Ref<engine::GameObject> failedLabel;
  engine::Ref<engine::GameObject> loadingLabel;
  {
    engine::Runtime::Scope scope(run.runtime());
    engine::GameObject* object = run.world().createObject("controller");
    // Added before the controller and on the same object, so the controller can find this loader
    // when it starts.
    own = object->AddComponent<LoadVariants>();
    auto* controller = object->AddComponent<LorekitController>();
    controller->identifier = "fetching";
    controller->nextSceneName = "03_Page";
    controller->nextSceneAssetBundle = "03_page";
    // Without a menu the controller switches the loading screen's texts itself.
    failedLabel = run.world().createObject("FailedLoad");
    failedLabel->SetActive(false);
    loadingLabel = run.world().createObject("LoadingText");
    controller->failedText = failedLabel;
    controller->loadingText = loadingLabel;
  }
  engine::Ref<LorekitController> controller(run.world().findFirstComponent<LorekitController>());
  run.frame();  // starts: no sequences, so on to the next scene at once, through the loader
  EXPECT_EQ(controller->loader.get(), own.get())
      << "the loader on the object is used, not a new one";
  // Counted by class over the whole object, so a second loader added by the controller would show
  // even if its own link were right.
  size_t loaders = 0;
  for (const auto& component : controller->gameObject()->components())
    loaders += component->isA(LoadVariants::StaticClass()) ? 1 : 0;
  EXPECT_EQ(loaders, 1u);
  EXPECT_TRUE(controller->downloading);

  // Stops at the retry event, while the old scene and its two labels still exist to be looked at.
  ASSERT_TRUE(run.frameUntil([&] { return !run.ofType("bundle_retry").empty(); }));
  EXPECT_TRUE(failedLabel->activeSelf()) << "the failed-connection text shows";
  EXPECT_FALSE(loadingLabel->activeSelf());
  ASSERT_TRUE(run.frameUntil([&] { return run.world().activeSceneName() == "03_Page"; }));
  EXPECT_EQ(server.hits("/page.tar.gz"), 2);
  const auto retries = run.ofType("bundle_retry");
  ASSERT_EQ(retries.size(), 1u);
  EXPECT_EQ(retries[0]["scene"], "03_Page");
  const auto failed = run.ofType("bundle_fetch_failed");
  ASSERT_EQ(failed.size(), 1u);
  // The retry waits its pause in game time instead of hammering the server every frame.
  const double pause = run.ofType("bundle_fetch_start").at(1)["time"].get<double>() -
                       failed[0]["time"].get<double>();
  // The pause runs from the failure to the second fetch start, index 1. The 0.05 s of slack allows
  // for times that fall on frame steps.
  EXPECT_GE(pause, LorekitController::FIRST_RETRY_SECONDS - 0.05);
  EXPECT_NE(run.world().find("BundledLamp"), nullptr);
}

TEST_F(LoadVariantsTest, AControllerLoadsASceneThatIsInNoBundleStraightFromTheStory) {
  serveGoodPage();
  BundleRun run(story.path(), cache.path());
  {
    engine::Runtime::Scope scope(run.runtime());
    auto* controller = run.world().createObject("controller")->AddComponent<LorekitController>();
    controller->nextSceneName = "01_Intro";
    controller->nextSceneAssetBundle = "01_intro";  // named, but the story folder holds it
  }
  run.frame();
  // The run already began in 01_Intro, so the name alone proves nothing. The controller made by
  // this test being gone is what shows that the scene was loaded again.
  EXPECT_EQ(run.world().activeSceneName(), "01_Intro");
  EXPECT_NE(run.world().find("IntroLamp"), nullptr);
  EXPECT_EQ(run.world().findFirstComponent<LorekitController>(), nullptr)
      << "the scene was not reloaded";
  EXPECT_TRUE(run.ofType("bundle_fetch_start").empty());
}

}  // namespace
