/*
 * Drives a real Runtime and World to check scene switching and asset unloading, and checks
 * separately which relative paths a story may use. Scene loads and unload requests are made first
 * and take effect during world.step, so the tests look at the state on both sides of a step. The
 * scene builder makes one object named after its scene, which lets find() tell which scene is
 * present.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/resources/story_path.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::World;

class Holder : public engine::Behaviour {
  ENGINE_CLASS(Holder, engine::Behaviour)
 public:
  // Declared as a stored field below. In the unload test this reference, held by a live object, is
  // what keeps the asset loaded.
  Ref<engine::TextAsset> text;
  static void DeclareFields(engine::FieldList<Holder>& f) { f.stored<&Holder::text>("text"); }
};

}  // namespace

ENGINE_DEFINE_CLASS(Holder, "Holder")

namespace {

// The builder keeps a reference to built, so the vector must outlive the runtime: the tests
// declare it first. Returning an empty Status reports success.
engine::WorldSettings twoScenes(std::vector<std::string>& built) {
  engine::WorldSettings settings;
  settings.sceneList = {"01_Intro", "02_Emporium"};
  settings.sceneBuilder = [&built](World& world, const std::string& name) -> engine::Status {
    built.push_back(name);
    world.createObject("object of " + name);
    return {};
  };
  return settings;
}

TEST(Scenes, LoadingReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
  std::vector<std::string> built;
  engine::Runtime runtime(twoScenes(built));
  World& world = runtime.world();
  ASSERT_TRUE(world.loadSceneNow("01_Intro"));
  GameObject* kept = world.createObject("manager");
  world.dontDestroyOnLoad(kept);
  // Index 1 is the second entry of sceneList, 02_Emporium. The call only queues the switch, so the
  // old scene is still active until the step.
  world.loadScene(1);
  EXPECT_EQ(world.activeSceneName(), "01_Intro");
  EXPECT_NE(world.find("object of 01_Intro"), nullptr);
  world.step(0.1f);
  EXPECT_EQ(world.activeSceneName(), "02_Emporium");
  EXPECT_EQ(world.activeSceneIndex(), 1);
  EXPECT_EQ(world.find("object of 01_Intro"), nullptr);
  EXPECT_NE(world.find("object of 02_Emporium"), nullptr);
  // Comparing pointers shows that the same object survived, not a new one of the same name.
  EXPECT_EQ(world.find("manager"), kept);
  EXPECT_EQ(built, (std::vector<std::string>{"01_Intro", "02_Emporium"}));
}

TEST(Scenes, UnknownSceneOrIndexIsAnErrorAndTheSceneStays) {
  std::vector<std::string> built;
  engine::Runtime runtime(twoScenes(built));
  World& world = runtime.world();
  ASSERT_TRUE(world.loadSceneNow("01_Intro"));
  engine::LogCapture log(runtime.log());
  world.loadScene("03_Nowhere");
  world.loadScene(7);
  // A full frame passes, so a switch wrongly left pending would show in the scene name.
  world.step(0.1f);
  EXPECT_EQ(world.activeSceneName(), "01_Intro");
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "Scene \"03_Nowhere\" is not in the story's scene list"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "Scene index 7 is out of range: the story has 2 scenes"));
}

TEST(Assets, UnloadFreesOnlyAssetsThatNoLiveObjectRefersTo) {
  engine::Runtime runtime;
  World& world = runtime.world();
  auto* used = world.resources().add("used", std::make_unique<engine::TextAsset>());
  world.resources().add("unused", std::make_unique<engine::TextAsset>());
  world.createObject("holder")->AddComponent<Holder>()->text =
      Ref<engine::TextAsset>(static_cast<engine::TextAsset*>(used));
  Ref<engine::Asset> stillUsed(used);
  engine::AsyncOperation done = world.unloadUnusedAssets();
  world.step(0.1f);
  EXPECT_TRUE(done.isDone());
  EXPECT_TRUE(stillUsed);
  // Added as "used" but looked up under the "Resources/" prefix.
  EXPECT_TRUE(world.resources().isLoaded("Resources/used"));
  EXPECT_FALSE(world.resources().isLoaded("Resources/unused"));
}

TEST(StoryPaths, PathsMustStayInsideTheStoryFolder) {
  const auto root = std::filesystem::temp_directory_path() / "lorekit-story-path-test";
  std::filesystem::create_directories(root / "Audio");
  std::ofstream(root / "Audio" / "bear.wav") << "x";
  std::error_code ec;
  // A link left by an interrupted run would make creating it again fail. With ec, a missing link
  // raises no exception.
  std::filesystem::remove(root / "escape", ec);
  // escape/anything has no ".." in it, yet resolves to /tmp/anything, so only following the link
  // shows that it leaves root.
  std::filesystem::create_directory_symlink("/tmp", root / "escape", ec);
  struct Case {
    const char* path;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"Audio/bear.wav", ""},
      {"Audio/missing.wav", ""},  // existence is the loader's business
      {"/etc/passwd", "is absolute"},
      {"../secret.txt", "\"..\""},
      {"Audio/../../x", "\"..\""},
      {"./Audio/bear.wav", "\".\""},
      {"Audio\\bear.wav", "uses '\\'"},
      {"", "empty path"},
      {"escape/anything", "leads outside the story folder"},
  };
  for (const Case& c : cases) {
    auto result = engine::resolveStoryPath(root, c.path);
    if (std::string(c.error).empty()) {
      EXPECT_TRUE(result.ok()) << c.path << ": " << (result ? "" : result.error().message);
    } else {
      // Must stop here on an accepted path, since the next check reads the error.
      ASSERT_FALSE(result.ok()) << c.path;
      EXPECT_NE(result.error().message.find(c.error), std::string::npos)
          << c.path << ": " << result.error().message;
    }
  }
  // Removes the link itself and does not follow it into /tmp.
  std::filesystem::remove_all(root, ec);
}

}  // namespace
