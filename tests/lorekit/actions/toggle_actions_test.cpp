/*
 * Runs scripts of toggle events through a real sequence and checks the state left on the scene
 * objects and what was logged. A test builds its events in code, points each event's target at an
 * entry in the sequence's static table, binds an object there, then starts the script and steps
 * one frame. Binding has to come before the start, and the log capture before the run whose
 * messages it checks. The component tests share a door with several components, so they can also
 * see whether a neighbour was touched.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "lorekit/actions/toggle_component.h"
#include "lorekit/actions/toggle_game_object.h"
#include "lorekit/sequence_fixture.h"

namespace {

using Brimwood::Lorekit::LorekitEvent;
using Brimwood::Lorekit::ToggleComponent;
using Brimwood::Lorekit::ToggleGameObject;
using engine::LogLevel;
using sequence_test::SequenceFixture;

// Counts how often the world switches it on and off.
class ToggleSwitchProbe : public engine::Behaviour {
  ENGINE_CLASS(ToggleSwitchProbe, engine::Behaviour)
 public:
  int disables = 0;
  int enables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

ENGINE_DEFINE_CLASS(ToggleSwitchProbe, "ToggleSwitchProbe")

// A door carrying a collider, a label and a probe, and a script of ToggleComponent events
// bound to it.
struct Door {
  // Stays first: members are initialised in declaration order, and the pointers below come out of
  // this fixture's world.
  SequenceFixture fx;
  engine::GameObject* door = fx.world.createObject("Door");
  engine::BoxCollider* collider = door->AddComponent<engine::BoxCollider>();
  engine::Text* label = door->AddComponent<engine::Text>();
  ToggleSwitchProbe* probe = door->AddComponent<ToggleSwitchProbe>();
  std::vector<std::unique_ptr<LorekitEvent>> script;

  void toggle(const std::string& componentName, bool value) {
    // The id is the event's position in the script, "t0", then "t1", so each event gets a static
    // table of its own even when all of them target the same door.
    const std::string guid = "t" + std::to_string(script.size());
    auto action = sequence_test::makeEvent<ToggleComponent>(guid);
    sequence_test::byName(action->targetGameObject, *action, "door");
    action->componentName = componentName;
    action->value = value;
    fx.bind(guid, "door", door);
    script.push_back(std::move(action));
  }
  void run() {
    // Moves the script out, so a Door is good for one run, and all toggle() calls come before it.
    fx.start(std::move(script));
    fx.step();
  }
};

TEST(ToggleComponent, SwitchesABoxColliderItself) {
  Door d;
  d.toggle("BoxCollider", false);
  d.run();
  EXPECT_FALSE(d.collider->enabled);
  EXPECT_FALSE(d.collider->isActiveAndEnabled());
  EXPECT_TRUE(d.label->enabled);
}

TEST(ToggleComponent, SwitchesABehaviourThroughTheWorld) {
  Door d;
  d.toggle("ToggleSwitchProbe", false);
  d.toggle("Text", false);
  d.toggle("ToggleSwitchProbe", true);
  engine::LogCapture log(d.fx.runtime.log());
  d.run();
  EXPECT_TRUE(d.probe->enabled);
  EXPECT_EQ(d.probe->disables, 1);
  // Off and on again within one step still gives one call of each kind: enables goes 1, then 2,
  // with disables at 1 in between.
  EXPECT_EQ(d.probe->enables, 2);  // once when added, once switched back on
  EXPECT_FALSE(d.label->enabled);
  EXPECT_TRUE(log.lines().empty());
}

class ToggleComponentWithoutSwitch : public ::testing::TestWithParam<const char*> {};

// "Behaviour" is the base class of the probe, yet naming it must not switch the probe, so the
// flags of the door's own components are checked next to the warning.
TEST_P(ToggleComponentWithoutSwitch, WarnsAndChangesNothing) {
  Door d;
  d.toggle(GetParam(), false);
  engine::LogCapture log(d.fx.runtime.log());
  d.run();
  EXPECT_TRUE(log.contains(
      LogLevel::Warning,
      std::string(GetParam()) + " is not a behaviour and cannot be enabled or disabled"));
  EXPECT_TRUE(d.door->activeSelf());
  EXPECT_TRUE(d.collider->enabled);
  EXPECT_TRUE(d.label->enabled);
  EXPECT_TRUE(d.probe->enabled);
}

INSTANTIATE_TEST_SUITE_P(Names, ToggleComponentWithoutSwitch,
                         ::testing::Values("Transform", "Animator", "Behaviour"));

TEST(ToggleComponent, DoesNothingForADestroyedTarget) {
  Door d;
  d.toggle("Text", false);
  // Destroyed after toggle() has bound it, so the event holds a reference to an object that is
  // gone. ToggleComponent stays silent here, while ToggleGameObject warns.
  d.fx.world.destroy(d.door);
  engine::LogCapture log(d.fx.runtime.log());
  d.run();
  EXPECT_TRUE(log.lines().empty());
}

// A script of one ToggleGameObject whose target is bound (or not) to `target`, which is
// destroyed after binding when `destroyFirst` is set.
void runToggleGameObject(SequenceFixture& fx, engine::GameObject* target, bool value,
                         bool destroyFirst = false) {
  auto action = sequence_test::makeEvent<ToggleGameObject>("toggle");
  sequence_test::byName(action->targetGameObject, *action, "target");
  action->value = value;
  // With a null target, bind() only creates an empty table for the event, so the name "target"
  // finds no entry.
  fx.bind("toggle", "target", target);
  if (destroyFirst) fx.world.destroy(target);
  std::vector<std::unique_ptr<LorekitEvent>> script;
  script.push_back(std::move(action));
  fx.start(std::move(script));
  fx.step();
}

TEST(ToggleGameObject, SetsTheTargetActiveOrInactive) {
  for (bool value : {false, true}) {
    SequenceFixture fx;
    engine::GameObject* lamp = fx.world.createObject("Lamp");
    // Starts in the opposite state, so an event that did nothing would fail for both values.
    lamp->SetActive(!value);
    runToggleGameObject(fx, lamp, value);
    EXPECT_EQ(lamp->activeSelf(), value);
  }
}

TEST(ToggleGameObject, WarnsWhenTheTargetWasDestroyed) {
  SequenceFixture fx;
  engine::GameObject* lamp = fx.world.createObject("Lamp");
  engine::LogCapture log(fx.runtime.log());
  runToggleGameObject(fx, lamp, true, /*destroyFirst=*/true);
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "targetGameObject on ToggleGameObject event is null"));
}

TEST(ToggleGameObject, WarnsWhenTheTargetIsNotBound) {
  SequenceFixture fx;
  engine::LogCapture log(fx.runtime.log());
  runToggleGameObject(fx, nullptr, true);
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "targetGameObject on ToggleGameObject event is null"));
}

}  // namespace
