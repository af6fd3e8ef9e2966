// Clips and controllers as story files: the tested story loads and plays as written, and
// broken files are reported as `<file>: <JSON pointer>: <message>`.
#include <gtest/gtest.h>

#include "engine/animation/animation_fixture.h"  // tests/engine/animation
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/transform.h"
#include "engine/story/scene_file.h"
#include "story/temp_story.h"

namespace {

using namespace animation_test;

// Hears the squeak of the tested story's wave clip, with every parameter.
class Squeaker : public engine::Behaviour {
  // Belongs with the ENGINE_DEFINE_CLASS for this class at the end of the file; the two macros
  // together make the class known to the engine.
  ENGINE_CLASS(Squeaker, engine::Behaviour)
 public:
  // One entry per call, in call order, so an event that fired twice would show as two entries.
  std::vector<std::string> heard;
  // Joins the four parameters into one string, so a single comparison checks them all.
  // std::to_string writes a float with six decimals, so 0.5 becomes "0.500000". The cast gives
  // null for an empty reference or another kind of asset, which is then written as "no clip"
  // instead of being dereferenced.
  void Squeak(const engine::AnimationEvent& event) {
    auto* clip = dynamic_cast<engine::AudioClip*>(event.objectReferenceParameter.get());
    heard.push_back(event.stringParameter + " " + std::to_string(event.floatParameter) + " " +
                    std::to_string(event.intParameter) + " " + (clip ? clip->name() : "no clip"));
  }
  static void DeclareFields(engine::FieldList<Squeaker>& fields) {
    // The clip's event finds the method by this string, so it must match the functionName in the
    // story's wave clip.
    fields.operation<&Squeaker::Squeak>("Squeak");
  }
};

// Goes through one whole round, idle to wave and back, with step lengths chosen so that each check
// falls on a known place in the clip. The checks depend on the steps before them, so changing one
// step moves all later ones.
TEST(AnimationFiles, TheTestedStoryLoadsItsControllerAndClipsAndPlaysThem) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  world.resources().setRoot(std::string(LOREKIT_SOURCE_DIR) + "/tests/data/stories/animated");
  auto loaded = engine::loadSceneFile("scenes/01_Wave.json", world.resources());
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  // The world takes over ownership of the file's first object; the returned plain pointer is only
  // for looking at it.
  engine::GameObject* bear = world.adopt(std::move(loaded.value()[0]));
  auto* squeaker = bear->AddComponent<Squeaker>();
  auto* animator = bear->GetComponent<engine::Animator>();
  ASSERT_NE(animator->controller.get(), nullptr);

  // Unloads before anything has played, so the files can stay loaded only because they are
  // referenced: the animator holds the controller, the controller its clips, and the wave clip the
  // sound of its event.
  world.unloadUnusedAssets();
  // The first step both enters the default state and plays half a second of it, so the scale is
  // already that of idle at 0.5.
  world.step(0.5f);
  for (const char* used :
       {"Animations/idle.anim.json", "Animations/wave.anim.json", "Audio/squeak.ogg"})
    EXPECT_TRUE(world.resources().isLoaded(used)) << used << " was unloaded while in use";
  EXPECT_EQ(animator->currentStateName(), "idle");
  EXPECT_FLOAT_EQ(bear->transform().localScale.y, 1.05f);
  // Setting the trigger changes no state yet; the next step takes the transition and then plays
  // the new clip for its whole length of time.
  animator->SetTrigger("wave");
  world.step(0.125f);  // wave at speed 2: a quarter of the clip
  EXPECT_EQ(animator->currentStateName(), "wave");
  engine::Transform& arm = bear->findChild("Arm")->transform();
  EXPECT_FLOAT_EQ(arm.localPosition.y, 0.5f);
  EXPECT_FLOAT_EQ(arm.localRotation, 22.5f);
  // Another 0.125 s at speed 2 brings the clip from 0.25 to exactly 0.5. An event at the very time
  // a step stops at is left for the next step, so nothing is heard yet.
  world.step(0.125f);  // up to the squeak at half the clip, not through it
  EXPECT_TRUE(squeaker->heard.empty());
  // 0.25 s at speed 2 covers the clip from 0.5 to 1. This step starts on the squeak and so fires
  // it, once, and it also finishes the clip.
  world.step(0.25f);  // through the squeak to the clip's end
  EXPECT_EQ(squeaker->heard, std::vector<std::string>{"hello 0.500000 3 squeak"});
  EXPECT_TRUE(animator->player().finished());
  // The step that finished the clip stayed in wave; the way back to idle is taken at the start of
  // the following step, however short that is.
  world.step(0.1f);
  EXPECT_EQ(animator->currentStateName(), "idle");
}

// Each case breaks one thing and expects the complete message. Since several problems would be
// joined into one message, a case that had a second mistake would fail here.
TEST(AnimationFiles, BrokenFilesNameTheFileAndThePlace) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  };
  // Places in the messages count from 0, so keys/1 is the second key, the one that breaks the
  // order. A field left out takes its default: the case with an event at 2 names no length, yet
  // its message gives the clip's range as 0 to 1.
  const Case cases[] = {
      {"Animations/a.anim.json", R"({"length": 0})",
       "Animations/a.anim.json: /length: a clip's length must be from 0.001 to 3600 seconds, got "
       "0"},
      {"Animations/a.anim.json", R"({"positionTracks": [{"keys": [{"time": 0, "value": "up"}]}]})",
       "Animations/a.anim.json: /positionTracks/0/keys/0/value: expected a list of numbers, got a "
       "string"},
      {"Animations/a.anim.json",
       R"({"rotationTracks": [{"keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}]}]})",
       "Animations/a.anim.json: /rotationTracks/0/keys/1/time: keys must be in time order: "
       "0.200000 "
       "comes after 0.500000"},
      {"Animations/a.anim.json", R"({"activeTracks": [{"path": "Arm", "keys": []}]})",
       "Animations/a.anim.json: /activeTracks/0/keys: a track needs at least one key"},
      {"Animations/a.anim.json", R"({"events": [{"time": 2, "functionName": "Squeak"}]})",
       "Animations/a.anim.json: /events/0/time: the event's time 2 lies outside the clip (0 to 1)"},
      {"Animations/a.anim.json", R"({"events": [{"objectReferenceParameter": "Audio/none.ogg"}]})",
       "Animations/a.anim.json: /events/0/objectReferenceParameter: asset file "
       "\"Audio/none.ogg\" does not exist"},
      {"Animations/a.anim.json",
       R"({"spriteTracks": [{"keys": [{"time": 0, "value": "Sprites/note.txt"}]}]})",
       "Animations/a.anim.json: /spriteTracks/0/keys/0/value: expected a sprite, got a "
       "TextAsset"},
      {"Animations/a.anim.json", R"({"colour": []})",
       "Animations/a.anim.json: /colour: unknown field \"colour\" for AnimationClip"},
      {"Animations/c.controller.json", R"({"states": [{"name": "idle"}, {"name": "idle"}]})",
       "Animations/c.controller.json: /states/1/name: the state \"idle\" is listed twice"},
      {"Animations/c.controller.json", R"({"states": [{"name": "idle"}], "defaultState": "wave"})",
       "Animations/c.controller.json: /defaultState: no state is named \"wave\""},
      {"Animations/c.controller.json",
       R"({"states": [{"name": "idle"}], "transitions": [{"from": "idel", "to": "idle", "trigger": "t"}]})",
       "Animations/c.controller.json: /transitions/0/from: no state is named \"idel\" (nor is it "
       "\"any\")"},
      {"Animations/c.controller.json",
       R"({"states": [{"name": "idle"}], "transitions": [{"from": "any", "to": "idle"}]})",
       "Animations/c.controller.json: /transitions/0: a transition needs a trigger or an exit "
       "time"},
      {"Animations/c.controller.json",
       R"({"states": [{"name": "idle", "clip": "Animations/none.anim.json"}]})",
       "Animations/c.controller.json: /states/0/clip: asset file \"Animations/none.anim.json\" "
       "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases share two file names, so each gets a folder and a store of its own, and nothing
    // loaded for an earlier case can answer for a later one.
    story_test::TempDir story("animation-files");
    story.write(c.file, c.text);
    // Only the sprite case refers to this file. It has to exist there, because otherwise the
    // message would be about a missing file and not about the wrong kind of asset.
    story.write("Sprites/note.txt", "not a picture");
    engine::ResourceStore store;
    store.setRoot(story.path());
    // The store is told which class to expect, so the table can mix clips and controllers as long
    // as their file names keep these endings.
    const engine::ClassInfo& type = std::string(c.file).ends_with(".anim.json")
                                        ? engine::AnimationClip::StaticClass()
                                        : engine::AnimatorController::StaticClass();
    auto loaded = store.loadFile(c.file, type);
    // Must stop the test on failure, since the next line reads an error that only a failed load
    // has.
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().message, c.error);
  }
}

TEST(AnimationFiles, AReferenceToAnObjectWithoutAnAnimatorSaysAnAnimator) {
  story_test::TempDir story("animation-files");
  // The id "bear" does resolve, but to an object with no components at all, so the reference fails
  // on its type and not on its name. The message has to name the component the field needs.
  story.write("scenes/s.json", R"({"objects": [{"name": "Bear", "id": "bear"},
      {"name": "Button", "components": [{"class": "LorekitButton", "myAnimator": "bear"}]}]})");
  engine::ResourceStore store;
  store.setRoot(story.path());
  auto loaded = engine::loadSceneFile("scenes/s.json", store);
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error().message,
            "scenes/s.json: /objects/1/components/0/myAnimator: \"bear\" is a GameObject, "
            "expected an Animator");
}

// Every problem of a file is reported, also those that checks across fields find next to a
// field that did not load; the checks pass over what did not load.
TEST(AnimationFiles, EveryProblemOfABrokenFileIsReported) {
  // Differs from the table above in that one file holds several mistakes, and the order in which
  // they are reported is checked too.
  struct Case {
    const char* file;
    const char* text;
    // In the order expected: first the values that could not be loaded, then what the checks on
    // the loaded values find.
    std::vector<std::string> errors;
  };
  // In the first case the length did not load, so the event at 0.5 has no end to be compared with,
  // but -1 is still before the start. In the second the length loaded, though out of range, so 0.5
  // is measured against it. In the third a state's name did not load, so "idel" might be that
  // state and is not reported. In the fourth all names loaded and it is; the unreadable
  // hasExitTime there suppresses the complaint about a transition without trigger or exit time.
  const Case cases[] = {
      {"Animations/a.anim.json",
       R"({"length": "long", "events": [{"time": -1}, {"time": 0.5, "functionName": 3}]})",
       {"Animations/a.anim.json: /events/1/functionName: expected a string, got a number",
        "Animations/a.anim.json: /length: expected a number, got a string",
        "Animations/a.anim.json: /events/0/time: the event's time -1 lies before the clip's start "
        "(0)"}},
      {"Animations/a.anim.json",
       R"({"length": 1e-30, "loop": true, "events": [{"time": 0.5}, "late"]})",
       {"Animations/a.anim.json: /events/1: expected an object, got a string",
        "Animations/a.anim.json: /length: a clip's length must be from 0.001 to 3600 seconds, got "
        "1e-30",
        "Animations/a.anim.json: /events/0/time: the event's time 0.5 lies outside the clip (0 to "
        "1e-30)"}},
      {"Animations/c.controller.json",
       R"({"states": [{"name": "idle", "speed": 1e9, "clip": "Animations/none.anim.json"},
                      {"name": 7}],
           "transitions": [{"from": "idel", "to": "idle", "trigger": "t"}]})",
       {"Animations/c.controller.json: /states/0/clip: asset file \"Animations/none.anim.json\" "
        "does not exist",
        "Animations/c.controller.json: /states/1/name: expected a string, got a number",
        "Animations/c.controller.json: /states/0/speed: a state's speed must be from 0 to 100, got "
        "1e+09"}},
      {"Animations/c.controller.json",
       R"({"states": [{"name": "idle", "speed": -0.5}, {"name": "idle"}], "defaultState": 3,
           "transitions": [{"from": "idel", "to": "idle", "hasExitTime": "no"}]})",
       {"Animations/c.controller.json: /defaultState: expected a string, got a number",
        "Animations/c.controller.json: /transitions/0/hasExitTime: expected true or false, got a "
        "string",
        "Animations/c.controller.json: /states/0/speed: a state's speed must be from 0 to 100, got "
        "-0.5",
        "Animations/c.controller.json: /states/1/name: the state \"idle\" is listed twice",
        "Animations/c.controller.json: /transitions/0/from: no state is named \"idel\" (nor is it "
        "\"any\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    story_test::TempDir story("animation-files");
    story.write(c.file, c.text);
    engine::ResourceStore store;
    store.setRoot(story.path());
    const engine::ClassInfo& type = std::string(c.file).ends_with(".anim.json")
                                        ? engine::AnimationClip::StaticClass()
                                        : engine::AnimatorController::StaticClass();
    auto loaded = store.loadFile(c.file, type);
    ASSERT_FALSE(loaded.ok());
    std::string expected;
    // Puts a line break between the errors but none before the first or after the last, so two
    // errors A and B give "A\nB".
    for (const std::string& line : c.errors) expected += (expected.empty() ? "" : "\n") + line;
    EXPECT_EQ(loaded.error().message, expected);
  }
}

}  // namespace

// Stands outside the unnamed namespace, whose names can still be used here without a qualifier.
ENGINE_DEFINE_CLASS(Squeaker, "AnimationFilesTestSqueaker")
