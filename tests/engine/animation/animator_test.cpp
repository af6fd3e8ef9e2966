/*
 * Steps a world by hand, one frame at a time, and checks which state an animator is in, how far
 * its clip has played and which events were heard. Most tests build the same small scene, set a
 * trigger between two steps and look at the result after the next one. The timing they rely on is
 * that a step first takes at most one transition and then advances the clip of the state it is in.
 * A trigger set during or after a step therefore shows in the following one, and a finished clip
 * is left one step after its end.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_fixture.h"  // tests/engine/animation
#include "engine/scene/transform.h"
#include "engine/trace/trace.h"

namespace {

using namespace animation_test;
using engine::AnimatorTransition;

// Thirty frames a second, so the half-second clip takes 15 steps.
constexpr float kFrame = 1.0f / 30;

// "idle" loops; the trigger "wave" leads to "wave", a half-second clip that returns to idle
// when it ends; "hop" leads from any state to "hop".
struct AnimatorScene {
  // The order of the members matters, as each is initialized from earlier ones: the world comes
  // from the runtime, the bear from the world and the listener from the bear. The clips and the
  // controller belong to this struct, and the animator only refers to them.
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  std::unique_ptr<engine::AnimationClip> idle = makeClip("idle", 1, true);
  std::unique_ptr<engine::AnimationClip> wave = makeClip("wave", 0.5f, false);
  engine::AnimatorController controller;
  engine::GameObject* bear = world.createObject("Bear");
  Listener* listener = bear->AddComponent<Listener>();
  engine::Animator* animator = nullptr;

  AnimatorScene() {
    // Events at time 0 fire in the frame that enters the state, which makes each entry audible.
    // The listener notes the word and the frame, as in "idle@1".
    idle->events = {say(0, "idle")};
    wave->events = {say(0, "wave")};
    // Five units in half a second is 10 units a second, so after one frame y is 10 * kFrame.
    wave->positionTracks = {track<engine::Vector3>("", {{0, {0, 0, 0}}, {0.5f, {0, 5, 0}}})};
    controller.defaultState = "idle";
    // Each state is a name, a clip and a speed; "hop" has no clip on purpose, to show that such a
    // state leaves the object's pose alone.
    controller.states = {{"idle", idle.get(), 1}, {"wave", wave.get(), 1}, {"hop", nullptr, 1}};
    // The way from wave back to idle has an empty trigger and relies on the clip's end alone. No
    // transition leaves wave on the trigger "wave", which the test of waiting triggers needs.
    controller.transitions = {{"idle", "wave", "wave", false, 1},
                              {"wave", "idle", "", true, 1},
                              {std::string(AnimatorTransition::AnyState), "hop", "hop", false, 1}};
    animator = bear->AddComponent<engine::Animator>();
    animator->controller = &controller;
  }
  std::string state() const { return std::string(animator->currentStateName()); }
};

TEST(Animator, EntersTheDefaultStateInItsFirstFrame) {
  AnimatorScene scene;
  // Having a controller is not enough to be in a state; the name stays empty until the first step.
  EXPECT_EQ(scene.state(), "");
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "idle");
  EXPECT_EQ(scene.listener->heard, std::vector<std::string>{"idle@1"});
}

TEST(Animator, ATransitionConsumesItsTriggerAndPlaysTheNewClipFromItsStart) {
  AnimatorScene scene;
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "wave");
  EXPECT_FALSE(scene.animator->IsTriggerSet("wave"));
  // Not 0: the transition is taken before the clip advances, so the new clip already gets this
  // frame's time.
  EXPECT_FLOAT_EQ(scene.animator->player().time(), kFrame);
  EXPECT_FLOAT_EQ(scene.bear->transform().localPosition.y, 10 * kFrame);
  EXPECT_EQ(scene.listener->heard, (std::vector<std::string>{"idle@1", "wave@2"}));
}

TEST(Animator, ATriggerNoTransitionTakesStaysSetUntilOneDoes) {
  AnimatorScene scene;
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);  // frame 2: wave
  // The animator is in wave now, where nothing takes this trigger. It must neither restart the
  // clip nor be dropped.
  scene.animator->SetTrigger("wave");
  // The half-second clip ends in frame 16; its exit time is seen in frame 17.
  for (uint64_t frame = 3; frame <= 16; ++frame) scene.world.step(kFrame);
  // Frames 2 to 16 are 15 steps of 1/30 s, which is the whole clip, yet the state has not changed.
  EXPECT_EQ(scene.state(), "wave");
  EXPECT_TRUE(scene.animator->player().finished());
  EXPECT_TRUE(scene.animator->IsTriggerSet("wave"));
  // Leads to idle only, although the waiting trigger would lead straight on to wave: one step
  // takes one transition. The next step then uses the trigger.
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "idle");
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "wave");
  EXPECT_FALSE(scene.animator->IsTriggerSet("wave"));
}

TEST(Animator, TakesTransitionsFromAnyStateAndSetsNoPoseForAStateWithoutAClip) {
  AnimatorScene scene;
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);
  scene.world.step(kFrame);
  scene.animator->SetTrigger("hop");
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "hop");
  // The wave clip would overwrite this position in the next step if it were still being applied.
  scene.bear->transform().localPosition = {1, 2, 3};
  scene.world.step(kFrame);
  EXPECT_EQ(scene.bear->transform().localPosition, (engine::Vector3{1, 2, 3}));
}

TEST(Animator, ANewControllerStartsFromItsDefaultState) {
  AnimatorScene scene;
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);
  engine::AnimatorController other;
  // With no default state named, the first one listed is entered. The list also has a "wave", so
  // an animator that merely kept its state by name would be caught.
  other.states = {{"sleep", scene.idle.get(), 1}, {"wave", scene.wave.get(), 1}};
  scene.animator->controller = &other;
  scene.world.step(kFrame);
  EXPECT_EQ(scene.state(), "sleep");
  EXPECT_FLOAT_EQ(scene.animator->player().time(), kFrame);
}

TEST(Animator, ACopyKeepsTheControllerAndPlaysFromItsDefaultState) {
  AnimatorScene scene;
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);
  // Copied in the middle of wave, so a copy that took over the playing state would show it. The
  // controller is shared, not duplicated.
  engine::GameObject* copy = scene.world.instantiate(*scene.bear);
  auto* copied = copy->GetComponent<engine::Animator>();
  EXPECT_EQ(copied->controller.get(), &scene.controller);
  EXPECT_EQ(copied->currentStateName(), "");
  scene.world.step(kFrame);
  EXPECT_EQ(copied->currentStateName(), "idle");
  EXPECT_EQ(scene.state(), "wave");
}

// Sets a trigger on the animator in its own Update of one frame.
class TriggerSetter : public engine::Behaviour {
  ENGINE_CLASS(TriggerSetter, engine::Behaviour)
 public:
  engine::Animator* animator = nullptr;
  // Frames count from 1, so 0 means the trigger is never set.
  uint64_t inFrame = 0;

 protected:
  void Update() override {
    if (world()->time().frameCount == inFrame) animator->SetTrigger("wave");
  }
};

// Whether the setter updates before or after the animator, a trigger set in frame N shows in
// frame N + 1.
TEST(Animator, ATriggerSetDuringAFrameIsTakenInTheNextWhateverRanFirst) {
  for (bool setterFirst : {true, false}) {
    SCOPED_TRACE(setterFirst ? "setter first" : "animator first");
    engine::Runtime runtime;
    engine::World& world = runtime.world();
    auto idle = makeClip("idle", 1, true);
    auto wave = makeClip("wave", 1, false);
    engine::AnimatorController controller;
    controller.states = {{"idle", idle.get(), 1}, {"wave", wave.get(), 1}};
    controller.transitions = {{"idle", "wave", "wave", false, 1}};
    engine::GameObject* bear = world.createObject("Bear");
    // The same two components are added in either order, as this decides which of them updates
    // first.
    TriggerSetter* setter = setterFirst ? bear->AddComponent<TriggerSetter>() : nullptr;
    auto* animator = bear->AddComponent<engine::Animator>();
    if (!setterFirst) setter = bear->AddComponent<TriggerSetter>();
    animator->controller = &controller;
    setter->animator = animator;
    setter->inFrame = 3;
    std::vector<std::string> states;
    for (int i = 0; i < 5; ++i) {
      world.step(kFrame);
      states.emplace_back(animator->currentStateName());
    }
    // The trigger is set during frame 3, the third entry, and wave appears in the fourth. It then
    // stays, as this controller has no way out of wave.
    EXPECT_EQ(states, (std::vector<std::string>{"idle", "idle", "idle", "wave", "wave"}));
  }
}

TEST(Animator, TracesStatesEnteredAndEventsFired) {
  AnimatorScene scene;
  std::vector<nlohmann::json> records;
  engine::Trace& trace = scene.runtime.trace();
  trace.setSink([&](const nlohmann::json& r) {
    if (r["type"] != "log") records.push_back(r);
  });
  scene.world.step(kFrame);
  scene.animator->SetTrigger("wave");
  scene.world.step(kFrame);
  // The sink refers to the local list of records, which is destroyed before the scene, so it is
  // taken off while the list still exists.
  trace.setSink(nullptr);
  std::vector<std::string> lines;
  for (auto& r : records) {
    // The time is dropped so that the expected lines need no exact decimals; the frame number
    // still fixes when each thing happened.
    r.erase("time");
    lines.push_back(r.dump());
  }
  // The trigger carries frame 1 because it was set after that step and before the next began; the
  // state it leads to is entered in frame 2. In each frame the state comes before the event of its
  // clip.
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          R"({"frame":1,"object":"Bear","state":"idle","type":"animator_state"})",
          R"({"clip":"idle","frame":1,"function":"Say","object":"Bear","type":"animation_event"})",
          R"({"frame":1,"object":"Bear","trigger":"wave","type":"animator_trigger"})",
          R"({"frame":2,"object":"Bear","state":"wave","type":"animator_state"})",
          R"({"clip":"wave","frame":2,"function":"Say","object":"Bear","type":"animation_event"})"}));
}

}  // namespace

ENGINE_DEFINE_CLASS(TriggerSetter, "AnimatorTestTriggerSetter")
