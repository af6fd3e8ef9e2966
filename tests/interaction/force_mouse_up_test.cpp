/*
 * Checks the script action that releases the pointer on a named object, seen through the trigger
 * record the object then writes. Each test builds a bell, either binds it to the script's target
 * or leaves the target unbound, starts the script and looks at the action or the records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound_test_world.h"
#include "interaction/actions/force_mouse_up.h"
#include "interaction/lorekit_trigger_on_click.h"
#include "lorekit/sequence_fixture.h"

namespace {

using namespace Brimwood::Lorekit;

constexpr const char* kScript = R"([
  {"class": "ForceMouseUp", "eventGuid": "up", "target": {"name": "bell"},
   "mousePosition": [12, 34, 56]}
])";

// The fixture comes first because the recorder and the tap component are both built from it.
struct Bell {
  sequence_test::SequenceFixture fx;
  sound_test::TraceRecorder trace{fx.runtime, {"trigger"}};
  LorekitTriggerOnClick* tap = fx.world.createObject("Bell")->AddComponent<LorekitTriggerOnClick>();

  Bell() { tap->aValue = "bell"; }
  size_t sent() const { return trace.records.size(); }
};

TEST(ForceMouseUp, ReleasesItsTargetAlsoWhileInteractionIsOff) {
  for (bool interaction : {true, false}) {
    SCOPED_TRACE(interaction ? "interaction on" : "interaction off");
    Bell bell;
    // Set before the script starts; the trigger must be sent in both rounds.
    LorekitInteractable::setCanInteract(interaction);
    bell.fx.bind("up", "bell", bell.tap);
    bell.fx.startJson(kScript);
    bell.fx.step();
    ASSERT_EQ(bell.sent(), 1u);
    EXPECT_EQ(bell.trace.records[0].at("value"), "bell");
  }
}

TEST(ForceMouseUp, LoadsItsTargetAndPositionFromScriptFiles) {
  Bell bell;
  bell.fx.giveTables("up");
  bell.fx.startJson(kScript);
  auto* action = bell.fx.event<ForceMouseUp>(0);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->mousePosition.x, 12);
  EXPECT_EQ(action->mousePosition.y, 34);
  EXPECT_EQ(action->mousePosition.z, 56);
  EXPECT_EQ(action->target.name, "bell");
}

TEST(ForceMouseUp, DoesNothingForAnUnboundOrDestroyedTarget) {
  for (bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "destroyed" : "unbound");
    Bell bell;
    if (bound) {
      bell.fx.bind("up", "bell", bell.tap);
      // Destroyed after binding but before the script starts, so the action meets a target that
      // was once valid.
      bell.fx.world.destroy(bell.tap->gameObject());
    } else {
      bell.fx.giveTables("up");
    }
    bell.fx.startJson(kScript);
    // A missing target must not hold the script up.
    EXPECT_TRUE(bell.fx.step()) << "the script runs on to its end";
    EXPECT_EQ(bell.sent(), 0u);
  }
}

}  // namespace
