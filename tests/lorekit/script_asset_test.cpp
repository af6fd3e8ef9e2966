/*
 * Writes script files into a temporary story folder and checks what loading makes of them: typed
 * events, an editor layout, an error that names the place, or a refusal. The first three tests
 * load through the fixture's own resource store, while the last goes through a sequence in a
 * running world. Paths given to the store are relative to the story root, so the root has to be
 * set before anything is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_script_data.h"
#include "lorekit/spine_fixture.h"

namespace {

using namespace Brimwood::Lorekit;

class ScriptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this suite do not see each other's
    // files.
    root = std::filesystem::temp_directory_path() /
           ("lorekit-script-asset-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root / "Resources" / "Lorekit");
    store.setRoot(root);
  }
  // Removing the tree deletes a symbolic link inside it but not what the link points to.
  void TearDown() override { std::filesystem::remove_all(root); }
  void write(const std::string& path, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the caller loads it. The folder must already exist.
    std::ofstream(root / path) << text;
  }
  std::filesystem::path root;
  engine::ResourceStore store;
};

TEST_F(ScriptFiles, AScriptLoadsItsEventsWithTheirReferencesPairedToTheirEvent) {
  write("Resources/Lorekit/page_Resource.json", R"({
    "scriptEvents": [
      {"class": "ProbeAction", "eventGuid": "probe",
       "target": {"name": "bear", "referenceType": "Dictionary", "dictionaryName": "found"}},
      null,
      {"class": "Jump", "eventGuid": "again", "jumpTo": 0}
    ]})");
  auto loaded =
      store.loadFile("Resources/Lorekit/page_Resource.json", LorekitScriptData::StaticClass());
  ASSERT_TRUE(loaded) << loaded.error().message;
  auto* script = static_cast<LorekitScriptData*>(loaded.value());
  ASSERT_EQ(script->scriptEvents.size(), 3u);
  auto* probe = dynamic_cast<spine_test::ProbeAction*>(script->scriptEvents[0].get());
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->eventType(), LorekitEvent::EventType::Action);
  EXPECT_EQ(probe->target.referenceType, LorekitEvent::ReferenceType::Dictionary);
  // The file does not mention the pairing; loading sets it, so that the reference can find the
  // tables of its own event.
  EXPECT_EQ(probe->target.pairedEvent.get(), probe);
  // A null entry keeps its slot, so Jump stays at index 2.
  EXPECT_EQ(script->scriptEvents[1], nullptr);
  EXPECT_EQ(script->scriptEvents[2]->eventType(), LorekitEvent::EventType::Branch);

  auto clone = engine::cloneAsset(*probe);
  // The clone's reference must point to the clone. Copied as it was, it would still lead to the
  // original probe.
  EXPECT_EQ(clone->target.pairedEvent.get(), clone.get());
  EXPECT_EQ(clone->target.dictionaryName, "found");
  EXPECT_EQ(clone->eventGuid, "probe");
}

TEST_F(ScriptFiles, TheEditorLayoutAssetLoads) {
  write("Resources/Lorekit/page_Editor.json", R"({
    "class": "LorekitSequenceEditorSaveData",
    "nodePositions": [[0, 0], {"x": 120, "y": -40}],
    "editorEvents": [{"class": "TestDebugLog", "eventGuid": "hello", "message": "hi"}],
    "cameraPosition": [10, 20]})");
  // Only the base class is asked for here; the "class" entry in the file decides which type is
  // created.
  auto loaded =
      store.loadFile("Resources/Lorekit/page_Editor.json", engine::DataAsset::StaticClass());
  ASSERT_TRUE(loaded) << loaded.error().message;
  auto* layout = dynamic_cast<LorekitSequenceEditorSaveData*>(loaded.value());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->nodePositions.size(), 2u);
  // The second position is written as an object with x and y, the first as a plain pair; both
  // forms load into the same list.
  EXPECT_EQ(layout->nodePositions[1].y, -40);
  EXPECT_EQ(layout->editorEvents.size(), 1u);
  EXPECT_EQ(layout->cameraPosition.y, 20);
}

TEST_F(ScriptFiles, ABrokenScriptNamesTheFileAndThePlace) {
  write("Resources/Lorekit/bad_Resource.json", R"({
    "scriptEvents": [{"class": "WaitForSeconds", "secondsToWait": "three"}]})");
  auto loaded =
      store.loadFile("Resources/Lorekit/bad_Resource.json", LorekitScriptData::StaticClass());
  ASSERT_FALSE(loaded);
  // The place is a path into the JSON: the first event has index 0, then comes the field.
  EXPECT_EQ(loaded.error().message,
            "Resources/Lorekit/bad_Resource.json: /scriptEvents/0/secondsToWait: expected a "
            "number, got a string");
}

// A script reached through a link out of the story is refused where it is loaded, and
// said so: the sequence does not just act as if it had no script.
TEST_F(ScriptFiles, AScriptBehindALinkOutOfTheStoryIsRefusedWithAnError) {
  const auto outside = root.parent_path() / (root.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  // The script itself is well formed, so only its location can be the reason for the refusal.
  std::ofstream(outside / "page_Resource.json") << R"({"scriptEvents": []})";
  std::filesystem::create_directory_symlink(outside, root / "Resources" / "Lorekit" / "linked");
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  // The world has a resource store of its own; the root set on the fixture's store does not reach
  // it.
  world.resources().setRoot(root);
  LorekitSequence* sequence = spine_test::addSequence(world, "page", "linked/page");
  engine::LogCapture log(runtime.log());
  sequence->Initialize();
  // This folder lies beside the root, where TearDown does not look, so the test removes it itself.
  std::filesystem::remove_all(outside);
  EXPECT_FALSE(sequence->allActions.has_value());
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "path \"Resources/Lorekit/linked/page_Resource.json\" leads outside "
                           "the story folder"));
}

}  // namespace
