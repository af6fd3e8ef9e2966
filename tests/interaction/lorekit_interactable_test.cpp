/*
 * Checks how pointer events and the shared interaction switch reach an interactable's overridable
 * actions, using a subclass that journals its calls. With the switch on, a pointer call reaches
 * its action at once; with it off, the call is dropped. Switching off is noticed during a frame,
 * when an enabled instance gets one exit marked as coming from the switch. The tests therefore
 * step frames between flipping the switch and reading the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/interaction_fixture.h"
#include "interaction/lorekit_interactable.h"

namespace {

using Brimwood::Lorekit::LorekitInteractable;
using interaction_test::InteractionWorld;

// Writes every call it receives into a journal.
class Recorder : public LorekitInteractable {
  ENGINE_CLASS(Recorder, LorekitInteractable)
 public:
  std::vector<std::string> calls;
  engine::Vector2 exitPosition;
  void MouseDownAction(engine::Vector2) override { calls.push_back("down"); }
  void MouseUpAction(engine::Vector2) override { calls.push_back("up"); }
  // The flag tells the two kinds of exit apart: true for one caused by the switch, false for a
  // pointer that left. The position is kept so a test can see where the exit was placed.
  void MouseExitAction(engine::Vector2 aPosition, bool aInteractChange) override {
    exitPosition = aPosition;
    calls.push_back(aInteractChange ? "exit(switch)" : "exit");
  }
  void MouseEnterAction(engine::Vector2) override { calls.push_back("enter"); }
};

}  // namespace

// The unnamed namespace is closed around this macro and reopened below. Recorder can still be
// named here, because members of an unnamed namespace stay visible in the rest of the file.
ENGINE_DEFINE_CLASS(Recorder, "InteractionTestRecorder")

namespace {

struct PointerCase {
  const char* name;
  // Points to the base class's hook, which in turn calls the override in Recorder.
  void (LorekitInteractable::*hook)(engine::Vector2);
  const char* call;
};

const PointerCase kPointerCases[] = {
    {"press", &LorekitInteractable::OnPointerDown, "down"},
    {"release", &LorekitInteractable::OnPointerUp, "up"},
    {"enter", &LorekitInteractable::OnPointerEnter, "enter"},
    {"leave", &LorekitInteractable::OnPointerExit, "exit"},
};

TEST(LorekitInteractable, PointerEventsReachTheActionsOnlyWhileInteractionIsOn) {
  for (const PointerCase& c : kPointerCases) {
    SCOPED_TRACE(c.name);
    InteractionWorld w;
    auto* recorder = w.object("Item", {})->AddComponent<Recorder>();
    w.frame();
    (recorder->*c.hook)({3, 4});
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{c.call}));

    LorekitInteractable::setCanInteract(false);
    w.frame();  // the synthetic exit
    // Removes the first call and the switch's exit, so that anything found below must come from
    // the second pointer call.
    recorder->calls.clear();
    (recorder->*c.hook)({3, 4});
    EXPECT_TRUE(recorder->calls.empty()) << "dropped, not queued";
    LorekitInteractable::setCanInteract(true);
    w.frame();
    EXPECT_TRUE(recorder->calls.empty()) << "switching back on sends nothing";
  }
}

TEST(LorekitInteractable, SwitchingOffMidPressGivesOneSyntheticExitAtThePointer) {
  InteractionWorld w;
  auto* recorder = w.object("Button", {})->AddComponent<Recorder>();
  w.frame();
  recorder->OnPointerDown({});
  // Differs from the zero position given to the press, so the exit must take the pointer's current
  // place and not the remembered one.
  w.world.input().pointerPosition = {7, 8};
  LorekitInteractable::setCanInteract(false);
  w.frame();
  // The switch is still off in this second frame, which must not bring a second exit.
  w.frame();
  recorder->OnPointerUp({});  // the release while the switch is off
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"down", "exit(switch)"}));
  EXPECT_EQ(recorder->exitPosition.x, 7);
  EXPECT_EQ(recorder->exitPosition.y, 8);
}

TEST(LorekitInteractable, OnlyTheValuesSeenAtTheChecksCount) {
  InteractionWorld w;
  auto* recorder = w.object("Button", {})->AddComponent<Recorder>();
  w.frame();
  LorekitInteractable::setCanInteract(false);
  // Off and on again between two frames: the next check finds the same value as the last one, so
  // no exit is due.
  LorekitInteractable::setCanInteract(true);
  w.frame();
  EXPECT_TRUE(recorder->calls.empty());
}

TEST(LorekitInteractable, OneMadeWhileInteractionIsOffGetsOneSyntheticExitAtItsFirstFrame) {
  InteractionWorld w;
  LorekitInteractable::setCanInteract(false);
  // Adding the component sends nothing by itself. At its first frame it behaves as if it had last
  // seen the switch on, and so gets the exit then.
  auto* recorder = w.object("Late", {})->AddComponent<Recorder>();
  EXPECT_TRUE(recorder->calls.empty());
  w.frame();
  w.frame();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"exit(switch)"}));
}

TEST(LorekitInteractable, ADisabledInstanceCatchesUpWhenEnabledAgain) {
  InteractionWorld w;
  auto* recorder = w.object("Sleeper", {})->AddComponent<Recorder>();
  w.frame();
  recorder->setEnabled(false);
  LorekitInteractable::setCanInteract(false);
  // The disabled instance misses this check and keeps the value it saw before, so the first check
  // after enabling still finds a change.
  w.frame();
  EXPECT_TRUE(recorder->calls.empty());
  recorder->setEnabled(true);
  w.frame();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"exit(switch)"}));
}

TEST(LorekitInteractable, EachRunStartsWithInteractionOn) {
  {
    InteractionWorld first;
    LorekitInteractable::setCanInteract(false);
    EXPECT_FALSE(LorekitInteractable::canInteract());
  }
  // The switch is static and outlives the first world, so a new run has to set it back to on;
  // otherwise one test's setting would leak into the next.
  InteractionWorld second;
  EXPECT_TRUE(LorekitInteractable::canInteract());
}

}  // namespace
