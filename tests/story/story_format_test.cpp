// The story format as the documentation describes it: the documented example is the tested
// minimal story, and the value forms and reference rules load as documented.

#include <gtest/gtest.h>

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/story/scene_file.h"
#include "engine/story/story.h"
#include "lorekit/lorekit_controller.h"
#include "story/temp_story.h"

namespace {

using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitSequence;
using story_test::TempDir;

// A file that cannot be opened yields an empty string instead of an error, so callers must check
// for emptiness before using the text.
std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(LOREKIT_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StoryFormat, TheDocumentedExampleIsTheTestedMinimalStory) {
  const std::string page = sourceFile("docs/story-format.md");
  ASSERT_FALSE(page.empty());
  // Group 1 is the path named in the marker and group 2 the JSON inside the fence. The lazy
  // [\s\S]*? spans newlines, which a plain dot would not, and stops at the first closing fence, so
  // one match cannot swallow the next example.
  const std::regex block(R"(<!-- tested as (\S+) -->\s*```json\n([\s\S]*?)\n```)");
  int files = 0;
  // The iterator refers to page and block without copying them, so both must stay alive and
  // unchanged throughout the loop.
  for (auto it = std::sregex_iterator(page.begin(), page.end(), block);
       it != std::sregex_iterator(); ++it) {
    const std::string path = (*it)[1];
    SCOPED_TRACE(path);
    const std::string tested = sourceFile(path);
    ASSERT_FALSE(tested.empty()) << "no such file";
    // Parsed values are compared, not text, so indentation and the order of object keys may differ
    // between the page and the file.
    EXPECT_EQ(nlohmann::json::parse((*it)[2].str()), nlohmann::json::parse(tested));
    ++files;
  }
  // Without this count the test would pass even if the pattern matched nothing. Tagging another
  // example in the page, or dropping one, means changing the number.
  EXPECT_EQ(files, 4);
}

TEST(StoryFormat, TheMinimalStoryOpensAndLoadsAsWritten) {
  const std::string root = std::string(LOREKIT_SOURCE_DIR) + "/tests/data/stories/minimal";
  const auto opened = engine::openStory(root);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  EXPECT_EQ(opened.value().title, "Goodnight, Lamp");
  EXPECT_EQ(opened.value().scenes, std::vector<std::string>{"01_Bedtime"});
  EXPECT_EQ(opened.value().settings.at("publisherHost"), "www.example.com");

  engine::Runtime runtime;

  engine::World& world = runtime.world();
  // The scene path below is relative to this root, so the root is set before loading.
  world.resources().setRoot(root);
  auto loaded = engine::loadSceneFile("scenes/01_Bedtime.json", world.resources());
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  const auto& roots = loaded.value();
  ASSERT_EQ(roots.size(), 3u);
  engine::GameObject& lamp = *roots[2];
  EXPECT_EQ(lamp.tag(), "Lamp");
  EXPECT_EQ(lamp.transform().localPosition, (engine::Vector3{2, 1.5f, 0}));
  EXPECT_EQ(lamp.transform().localScale, (engine::Vector3{0.5f, 0.5f, 1}));
  ASSERT_NE(lamp.findChild("Glow"), nullptr);
  EXPECT_FALSE(lamp.findChild("Glow")->activeSelf());

  auto* sequence = roots[1]->GetComponent<LorekitSequence>();
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->assetGUID, "bedtime");
  // The table is a pair of parallel lists: the key at index 0 belongs to the value at index 0.
  // Here "lamp-off" leads to an inner table of the same shape, in which "lamp" leads to the
  // object.
  ASSERT_EQ(sequence->cachedObjects.keyList, std::vector<std::string>{"lamp-off"});
  const auto& table = sequence->cachedObjects.valueList.at(0);
  ASSERT_EQ(table.keyList, std::vector<std::string>{"lamp"});
  // Compares addresses: the reference must point at the loaded lamp itself, not at an equal copy.
  EXPECT_EQ(table.valueList.at(0).get(), &lamp);

  auto* controller = roots[0]->GetComponent<LorekitController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->identifier, "bedtime");
  EXPECT_EQ(controller->nextSceneName, "");
  ASSERT_EQ(controller->allSequences.size(), 1u);
  EXPECT_EQ(controller->allSequences[0].sequence.get(), sequence);
}

// Loads one scene file from text, in a world whose story folder is `dir`.
struct LoadedScene {
  // Members are initialized in this order and destroyed in reverse: world needs runtime to exist
  // first, and the loaded objects go before the runtime does.
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  // Holds an error only until the constructor body assigns the real result, because the load has
  // to wait for setRoot.
  engine::Result<std::vector<std::unique_ptr<engine::GameObject>>> objects{engine::Error{}};
  LoadedScene(const TempDir& dir, const std::string& text) {
    world.resources().setRoot(dir.path());
    objects = engine::loadSceneText(text, "scenes/Test.json", world.resources());
  }
};

TEST(StoryFormat, DefaultsFillEverythingLeftOut) {
  TempDir dir("defaults");
  LoadedScene scene(dir, R"({"objects": [{"name": "Bare",
                                          "components": [{"class": "LorekitController"}]}]})");
  ASSERT_TRUE(scene.objects.ok()) << scene.objects.error().message;
  const engine::GameObject& bare = *scene.objects.value().at(0);
  EXPECT_TRUE(bare.activeSelf());
  EXPECT_EQ(bare.tag(), "Untagged");
  EXPECT_EQ(bare.transform().localScale, (engine::Vector3{1, 1, 1}));
  auto* controller = bare.GetComponent<LorekitController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->enabled);
  EXPECT_TRUE(controller->allSequences.empty());
}

TEST(StoryFormat, ValueFormsAndIdsLoadAsDocumented) {
  TempDir dir("value-forms");
  // The controller comes first, so its references name ids that are defined only further down in
  // the text.
  LoadedScene scene(dir, R"({"objects": [
    {"name": "Controller", "components": [{"class": "Brimwood.Lorekit.LorekitController",
      "allSequences": [{"sequence": "sequence-object", "behavior": 1},
                       {"sequence": {"id": "second"}, "behavior": "Destroy"},
                       {"sequence": null}]}]},
    {"name": "Sequence", "id": "sequence-object",
     "transform": {"localPosition": {"y": 2}, "localScale": [3]},
     "components": [{"class": "LorekitSequence"}, {"class": "LorekitSequence", "$id": "second"}]}
  ]})");
  ASSERT_TRUE(scene.objects.ok()) << scene.objects.error().message;
  const auto& roots = scene.objects.value();
  const auto& containers = roots[0]->GetComponent<LorekitController>()->allSequences;
  // The entry whose sequence is null still counts as an element.
  ASSERT_EQ(containers.size(), 3u);
  // An object's id given for a component reference picks that object's first component.
  EXPECT_EQ(containers[0].sequence.get(), roots[1]->GetComponent<LorekitSequence>());
  // The number 1 and the name "Destroy" must give the same enumerator.
  EXPECT_EQ(containers[0].behavior, LorekitController::SequenceBehavior::Destroy);
  // Checked first because a null pointer would also pass the inequality below. Both components sit
  // on one object, so differing addresses show that "$id" picked the second.
  ASSERT_NE(containers[1].sequence.get(), nullptr);
  EXPECT_NE(containers[1].sequence.get(), containers[0].sequence.get());
  EXPECT_EQ(containers[1].behavior, LorekitController::SequenceBehavior::Destroy);
  EXPECT_EQ(containers[2].sequence.get(), nullptr);
  // Vector parts left out are 0, not the field's default.
  EXPECT_EQ(roots[1]->transform().localPosition, (engine::Vector3{0, 2, 0}));
  // A short array fills from x: [3] gives {3, 0, 0}, not {3, 1, 1}, although a scale left out
  // altogether is {1, 1, 1}.
  EXPECT_EQ(roots[1]->transform().localScale, (engine::Vector3{3, 0, 0}));
}

TEST(StoryFormat, AStaticTableMayBindAnAssetByPath) {
  TempDir dir("asset-binding");
  // Written before the scene is constructed, since the LoadedScene constructor already performs
  // the load.
  dir.write("Resources/note.txt", "a note");
  LoadedScene scene(dir, R"({"objects": [{"name": "Sequence", "components": [
    {"class": "LorekitSequence", "cachedObjects": {"keyList": ["read-note"], "valueList": [
      {"keyList": ["note"], "valueList": [{"asset": "Resources/note.txt"}]}]}}]}]})");
  ASSERT_TRUE(scene.objects.ok()) << scene.objects.error().message;
  const auto* sequence = scene.objects.value().at(0)->GetComponent<LorekitSequence>();
  // The cast gives null if the bound object is of another type, which the assertion below catches
  // before text is read.
  const auto* note = dynamic_cast<const engine::TextAsset*>(
      sequence->cachedObjects.valueList.at(0).valueList.at(0).get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text, "a note");
}

}  // namespace
