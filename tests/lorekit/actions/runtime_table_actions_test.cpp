/*
 * Runs FindGameObject, GetComponent and SetTextUI in real sequences and checks the runtimeObjects
 * table, where the first two file their result under a key and the third can read it back. A
 * lookup that fails must leave the table as it was: no entry for a new key, and the old entry for
 * a key already in use. The tests start a script, step one frame and then inspect the table or the
 * label.
 */
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "lorekit/actions/find_game_object.h"
#include "lorekit/actions/get_component.h"
#include "lorekit/actions/set_text_ui.h"
#include "lorekit/sequence_fixture.h"

namespace {

using Brimwood::Lorekit::FindGameObject;
using Brimwood::Lorekit::GetComponent;
using Brimwood::Lorekit::LorekitEvent;
using Brimwood::Lorekit::SetTextUI;
using sequence_test::SequenceFixture;

// The action searches by name and holds no object reference, so it is made without a guid and
// needs no fx.bind call.
std::unique_ptr<FindGameObject> findAction(std::string objectName, std::string key) {
  auto action = sequence_test::makeEvent<FindGameObject>();
  action->gameObjectName = std::move(objectName);
  action->key = std::move(key);
  return action;
}

// Null covers both a missing entry and an entry whose object is gone.
engine::Object* filed(const SequenceFixture& fx, const std::string& key) {
  auto it = fx.sequence->runtimeObjects.find(key);
  return it == fx.sequence->runtimeObjects.end() ? nullptr : it->second.get();
}

TEST(FindGameObject, FilesTheActiveObjectOfThatName) {
  SequenceFixture fx;
  // The inactive Lamp is created first, so a search in creation order that ignored the active
  // state would file the wrong object.
  engine::GameObject* hidden = fx.world.createObject("Lamp");
  hidden->SetActive(false);
  engine::GameObject* shown = fx.world.createObject("Lamp");
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(findAction("Lamp", "lamp"));
  fx.start(std::move(script));
  fx.step();
  EXPECT_EQ(filed(fx, "lamp"), shown);
}

TEST(FindGameObject, FilesNothingWhenOnlyAnInactiveObjectHasThatName) {
  SequenceFixture fx;
  fx.world.createObject("Lamp")->SetActive(false);
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(findAction("Lamp", "lamp"));
  fx.start(std::move(script));
  fx.step();
  // Counting the key also rules out an entry that holds null, which filed() could not tell from no
  // entry.
  EXPECT_EQ(fx.sequence->runtimeObjects.count("lamp"), 0u);
}

struct FilingCase {
  // Becomes the suffix of the generated test name, so it must be unique and free of spaces and
  // dashes.
  const char* name;
  const char* firstLookup;
  const char* secondLookup;
  const char* expected;  // object filed under the shared key at the end
};

class FindGameObjectTwiceUnderOneKey : public ::testing::TestWithParam<FilingCase> {};

TEST_P(FindGameObjectTwiceUnderOneKey, KeepsTheLatestFind) {
  const FilingCase& c = GetParam();
  SequenceFixture fx;
  fx.world.createObject("Bear");
  fx.world.createObject("Fox");
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(findAction(c.firstLookup, "animal"));
  script.push_back(findAction(c.secondLookup, "animal"));
  fx.start(std::move(script));
  fx.step();
  engine::Object* result = filed(fx, "animal");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->objectName(), c.expected);
}

// Both cases first file Bear under "animal". Fox exists and takes its place, while no object is
// called Wolf, so that lookup misses and Bear stays.
INSTANTIATE_TEST_SUITE_P(Cases, FindGameObjectTwiceUnderOneKey,
                         ::testing::Values(FilingCase{"SecondReplacesFirst", "Bear", "Fox", "Fox"},
                                           FilingCase{"MissReplacesNothing", "Bear", "Wolf",
                                                      "Bear"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A label holder, a GetComponent filing its Text under "label", and a SetTextUI reading that
// key: two events meeting through the sequence's runtime table.
struct LabelScript {
  SequenceFixture fx;
  engine::GameObject* holder = fx.world.createObject("Sign");
  engine::Text* label = holder->AddComponent<engine::Text>();

  void run(const std::string& componentName) {
    auto get = sequence_test::makeEvent<GetComponent>("get");
    sequence_test::byName(get->targetGameObject, *get, "sign");
    get->componentName = componentName;
    get->key = "label";
    auto set = sequence_test::makeEvent<SetTextUI>("set");
    sequence_test::byKey(set->text, *set, "label");
    set->value = "Hello";
    fx.bind("get", "sign", holder);
    // The set event refers by key and has no named target, so its guid is passed to giveTables
    // instead of fx.bind.
    fx.giveTables("set");
    std::vector<std::unique_ptr<LorekitEvent>> script;
    // get must come before set: the key has to be filed by the time set resolves it, and both run
    // within the single step below.
    script.push_back(std::move(get));
    script.push_back(std::move(set));
    fx.start(std::move(script));
    fx.step();
  }
};

TEST(GetComponent, FilesTheComponentForALaterDictionaryReference) {
  LabelScript script;
  script.run("Text");
  EXPECT_EQ(filed(script.fx, "label"), script.label);
  EXPECT_EQ(script.label->text(), "Hello");
}

class GetComponentNames : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(GetComponentNames, MatchTheExactClassByShortOrFullName) {
  const auto& [componentName, found] = GetParam();
  LabelScript script;
  script.run(componentName);
  // Table and label are checked together: a miss files nothing, and the SetTextUI that follows
  // then leaves the text empty.
  EXPECT_EQ(filed(script.fx, "label") != nullptr, found);
  EXPECT_EQ(script.label->text(), found ? "Hello" : "");
}

// "Text" and "engine.Text" name the same class. "Behaviour" must not match by way of inheritance,
// and "Image" is a component that the holder was never given.
INSTANTIATE_TEST_SUITE_P(Names, GetComponentNames,
                         ::testing::Values(std::pair{"Text", true}, std::pair{"engine.Text", true},
                                           std::pair{"Behaviour", false},
                                           std::pair{"Image", false}));

TEST(GetComponent, FindsTheStorysOwnComponentsByShortName) {
  SequenceFixture fx;
  auto get = sequence_test::makeEvent<GetComponent>("get");
  sequence_test::byName(get->targetGameObject, *get, "self");
  get->componentName = "LorekitSequence";
  get->key = "sequence";
  // The target is the object carrying the running sequence, so the action files that sequence in
  // its own table. The short name is enough even though the class lives in Brimwood::Lorekit.
  fx.bind("get", "self", fx.sequence->gameObject());
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(std::move(get));
  fx.start(std::move(script));
  fx.step();
  EXPECT_EQ(filed(fx, "sequence"), fx.sequence);
}

TEST(GetComponent, FilesNothingForADestroyedTarget) {
  SequenceFixture fx;
  engine::GameObject* holder = fx.world.createObject("Sign");
  holder->AddComponent<engine::Text>();
  auto get = sequence_test::makeEvent<GetComponent>("get");
  sequence_test::byName(get->targetGameObject, *get, "sign");
  get->componentName = "Text";
  get->key = "label";
  fx.bind("get", "sign", holder);
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(std::move(get));
  fx.start(std::move(script));
  // Destroyed between start and step: the target is alive when the script is handed over and gone
  // in the frame that runs the action.
  fx.world.destroy(holder);
  fx.step();
  EXPECT_EQ(fx.sequence->runtimeObjects.count("label"), 0u);
}

}  // namespace
