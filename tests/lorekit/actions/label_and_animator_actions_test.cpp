/*
 * Plays sequences of a single event to check that SetTextUI writes a label and that
 * AnimatorTrigger sets a trigger, and that both do nothing when their target is missing. Each
 * helper makes the event, names its reference, and starts and steps the sequence. The object is
 * bound under the event's id and that same name, so both must match for the event to find its
 * target.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"
#include "engine/ui/text.h"
#include "lorekit/actions/animator_trigger.h"
#include "lorekit/actions/set_text_ui.h"
#include "lorekit/sequence_fixture.h"

namespace {

using Brimwood::Lorekit::AnimatorTrigger;
using Brimwood::Lorekit::LorekitEvent;
using Brimwood::Lorekit::SetTextUI;
using sequence_test::SequenceFixture;

// A null label is passed on to bind as it is, which is how the unbound case is made.
void runSetText(SequenceFixture& fx, engine::Text* label, const std::string& value) {
  auto action = sequence_test::makeEvent<SetTextUI>("set");
  sequence_test::byName(action->text, *action, "label");
  action->value = value;
  fx.bind("set", "label", label);
  std::vector<std::unique_ptr<LorekitEvent>> script;
  // The event's fields have to be set by now, since the move leaves action empty.
  script.push_back(std::move(action));
  fx.start(std::move(script));
  fx.step();
}

TEST(SetTextUI, KeepsTheTextExactly) {
  SequenceFixture fx;
  auto* label = fx.world.createObject("Caption")->AddComponent<engine::Text>();
  // Holds a tab, a no-break space and characters of two and three UTF-8 bytes, so trimming or
  // converting the text would show.
  const std::string value = "L\u2019ours\u00a0dort\u2026\tZ\u00fcrich \u65e5\u672c";
  runSetText(fx, label, value);
  EXPECT_EQ(label->text(), value);
}

TEST(SetTextUI, DoesNothingWhenTheLabelIsNotBound) {
  SequenceFixture fx;
  auto* label = fx.world.createObject("Caption")->AddComponent<engine::Text>();
  label->setText("before");
  runSetText(fx, nullptr, "after");
  EXPECT_EQ(label->text(), "before");
}

// The fixture comes first because the animator is created in its world.
struct AnimatorScene {
  SequenceFixture fx;
  engine::Animator* animator = fx.world.createObject("Bear")->AddComponent<engine::Animator>();

  AnimatorScene() { fx.bind("anim", "bear", animator); }

  void run(const std::string& triggerName) {
    auto action = sequence_test::makeEvent<AnimatorTrigger>("anim");
    sequence_test::byName(action->targetAnimator, *action, "bear");
    action->triggerName = triggerName;
    std::vector<std::unique_ptr<LorekitEvent>> script;
    script.push_back(std::move(action));
    fx.start(std::move(script));
    fx.step();
  }
};

// Trigger names are matched by case. IsTriggerSet only looks, so the first ConsumeTrigger still
// succeeds after it; that call clears the trigger, and the second one returns false.
TEST(AnimatorTrigger, SetsAOneShotTriggerTheNextTransitionConsumes) {
  AnimatorScene scene;
  scene.run("Wave");
  EXPECT_TRUE(scene.animator->IsTriggerSet("Wave"));
  EXPECT_FALSE(scene.animator->IsTriggerSet("wave"));
  EXPECT_TRUE(scene.animator->ConsumeTrigger("Wave"));
  EXPECT_FALSE(scene.animator->ConsumeTrigger("Wave"));
  EXPECT_FALSE(scene.animator->IsTriggerSet("Wave"));
}

std::vector<nlohmann::json> tracedAnimatorTriggers(AnimatorScene& scene, bool destroyFirst) {
  std::vector<nlohmann::json> records;
  engine::Trace& trace = scene.fx.runtime.trace();
  trace.setSink([&](const nlohmann::json& r) {
    if (r["type"] == "animator_trigger") records.push_back(r);
  });
  // The animator was bound when the scene was built, so the event here has a binding whose object
  // has since been destroyed, unlike the null binding used for the label.
  if (destroyFirst) scene.fx.world.destroy(scene.animator->gameObject());
  scene.run("Wave");
  // The sink refers to the local list of records, so it has to be removed before this function
  // returns.
  trace.setSink(nullptr);
  return records;
}

TEST(AnimatorTrigger, IsTraced) {
  AnimatorScene scene;
  auto records = tracedAnimatorTriggers(scene, false);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["object"], "Bear");
  EXPECT_EQ(records[0]["trigger"], "Wave");
}

TEST(AnimatorTrigger, DoesNothingForADestroyedAnimator) {
  AnimatorScene scene;
  EXPECT_TRUE(tracedAnimatorTriggers(scene, true).empty());
}

// Setting a trigger twice does not count up: one reset clears it.
TEST(Animator, ResetTriggerClearsASetTrigger) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto* animator = world.createObject("Bear")->AddComponent<engine::Animator>();
  animator->SetTrigger("Wave");
  animator->SetTrigger("Wave");
  animator->ResetTrigger("Wave");
  EXPECT_FALSE(animator->ConsumeTrigger("Wave"));
}

}  // namespace
