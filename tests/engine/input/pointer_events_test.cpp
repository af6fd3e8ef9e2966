// Pointer events on objects, through the runtime's hit test (main camera and 2-D colliders):
// frames are stepped by hand with the primary pointer set as a platform would.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/log/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace {

// Writes "<object> <event>" for each pointer event it gets, into `events` when set.
class PointerRecorder : public engine::Behaviour {
  ENGINE_CLASS(PointerRecorder, engine::Behaviour)
 public:
  std::vector<std::string>* events = nullptr;
  int count = 0;

 protected:
  void OnPointerDown(engine::Vector2) override { note("down"); }
  void OnPointerUp(engine::Vector2) override { note("up"); }
  void OnPointerEnter(engine::Vector2) override { note("enter"); }
  void OnPointerExit(engine::Vector2) override { note("exit"); }

 private:
  // Counts before looking at `events`, so `count` also works for a recorder whose list is null, as
  // the allocation test needs.
  void note(const char* what) {
    ++count;
    if (events != nullptr) events->push_back(gameObject()->name() + " " + what);
  }
};

// Throws from every pointer event.
class ClumsyHandler : public engine::Behaviour {
  ENGINE_CLASS(ClumsyHandler, engine::Behaviour)
 protected:
  void OnPointerDown(engine::Vector2) override { throw std::runtime_error("paw slipped"); }
};

}  // namespace

ENGINE_DEFINE_CLASS(PointerRecorder, "PointerRecorder")
ENGINE_DEFINE_CLASS(ClumsyHandler, "ClumsyHandler")

namespace {

using engine::Vector2;

// A 1000 x 500 screen without a camera: 50 pixels a unit, the origin at (500, 250).
// "bear" covers pixels 450-550 x 200-300, "ball" 650-750 x 200-300.
constexpr Vector2 kOnBear{500, 250};
constexpr Vector2 kOnBall{700, 250};
// In units this is ((100 - 500) / 50, (100 - 250) / 50) = (-8, -3), where a test later moves the
// bear to meet the pointer.
constexpr Vector2 kOnNothing{100, 100};

class PointerEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    world.input().screenSize = {1000, 500};
    bear = addObject("bear", {0, 0, 0});
    ball = addObject("ball", {4, 0, 0});
  }
  // The recorders share the one `events` list, so a test sees the order of events across objects
  // and not just within one. The 2 x 2 collider is 100 pixels a side.
  engine::GameObject* addObject(const std::string& name, engine::Vector3 position) {
    engine::GameObject* object = world.createObject(name);
    object->transform().localPosition = position;
    object->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    object->AddComponent<PointerRecorder>()->events = &events;
    return object;
  }
  // One frame with the pointer at `position`, held or not; down and up follow from the
  // previous frame, as the platforms report them.
  std::vector<std::string> frame(Vector2 position, bool held, bool touch = false) {
    engine::Input& input = world.input();
    // Both edges compare with the previous frame's pointerHeld, so they must be set before it is
    // overwritten below. Going from released to held gives pointerDown true and pointerUp false;
    // two held frames in a row give neither.
    input.pointerDown = held && !input.pointerHeld;
    input.pointerUp = !held && input.pointerHeld;
    input.pointerHeld = held;
    input.pointerPosition = position;
    input.pointerIsTouch = touch;
    events.clear();
    world.step(1.0f / 30);
    return events;
  }
  using Events = std::vector<std::string>;

  engine::Runtime runtime;
  engine::World& world = runtime.world();
  std::vector<std::string> events;
  engine::GameObject* bear = nullptr;
  engine::GameObject* ball = nullptr;
};

TEST_F(PointerEvents, AReleaseGoesToThePressedObjectEvenAfterSlidingOff) {
  EXPECT_EQ(frame(kOnNothing, false), Events{});
  EXPECT_EQ(frame(kOnBear, false), (Events{"bear enter"})) << "a mouse hovers";
  EXPECT_EQ(frame(kOnBear, true), (Events{"bear down"}));
  EXPECT_EQ(frame(kOnBear, true), Events{});
  EXPECT_EQ(frame(kOnBall, true), (Events{"bear exit", "ball enter"}));
  EXPECT_EQ(frame(kOnBall, false), (Events{"bear up"})) << "the ball was not pressed";
  // Pressing on nothing leaves no pressed object, so sliding onto the bear next brings an enter
  // without a down, and the release there brings no up.
  EXPECT_EQ(frame(kOnNothing, true), (Events{"ball exit"}));
  EXPECT_EQ(frame(kOnBear, true), (Events{"bear enter"}));
  EXPECT_EQ(frame(kOnBear, false), Events{}) << "the press began on nothing";
}

TEST_F(PointerEvents, AStillPointerIsSearchedAgainOnlyWhileOverAnObject) {
  EXPECT_EQ(frame(kOnNothing, false), Events{});
  bear->transform().localPosition = {-8, -3, 0};  // now under the still pointer
  EXPECT_EQ(frame(kOnNothing, false), Events{}) << "a still pointer over nothing finds nothing new";
  EXPECT_EQ(frame({101, 101}, false), (Events{"bear enter"})) << "found once it moves";
  bear->transform().localPosition = {0, 0, 0};  // away from under the still pointer
  // The pointer is still, but it was over the bear in the last frame, so the search runs again and
  // finds the bear gone.
  EXPECT_EQ(frame({101, 101}, false), (Events{"bear exit"}));
  bear->transform().localPosition = {-8, -3, 0};
  // The pointer has not moved and was over nothing; the press alone makes this frame look again.
  EXPECT_EQ(frame({101, 101}, true), (Events{"bear enter", "bear down"})) << "a press searches";
}

TEST_F(PointerEvents, WithinAFrameExitComesBeforeEnterBeforeDownBeforeUp) {
  frame(kOnBear, false);
  EXPECT_EQ(frame(kOnBall, true), (Events{"bear exit", "ball enter", "ball down"}));
  // The order goes by kind of event and not by object: the ball's up, owed to it from its press,
  // comes after the bear's enter.
  EXPECT_EQ(frame(kOnBear, false), (Events{"ball exit", "bear enter", "ball up"}));
}

TEST_F(PointerEvents, AFingerIsOverNothingUntilItIsDown) {
  EXPECT_EQ(frame(kOnBear, false, true), Events{});
  EXPECT_EQ(frame(kOnBear, true, true), (Events{"bear enter", "bear down"}));
  EXPECT_EQ(frame(kOnBall, true, true), (Events{"bear exit", "ball enter"}));
  // Lifting the finger leaves it over nothing, so an exit comes before the up. A mouse released in
  // the same place stays over the ball, as the first test shows.
  EXPECT_EQ(frame(kOnBall, false, true), (Events{"ball exit", "bear up"}));
  EXPECT_EQ(frame(kOnBall, false, true), Events{});
}

TEST_F(PointerEvents, OnlyTheTopmostObjectAndItsEnabledComponentsHearIt) {
  engine::GameObject* front = addObject("front", {0, 0, -1});
  auto* second = front->AddComponent<PointerRecorder>();
  second->events = &events;
  auto* off = front->AddComponent<PointerRecorder>();
  off->events = &events;
  off->setEnabled(false);
  EXPECT_EQ(frame(kOnBear, true),
            (Events{"front enter", "front enter", "front down", "front down"}));
  EXPECT_EQ(off->count, 0);
}

TEST_F(PointerEvents, ASwitchedOffColliderStillGetsItsReleaseADestroyedObjectNothing) {
  frame(kOnBear, true);
  bear->GetComponent<engine::BoxCollider2D>()->setEnabled(false);
  EXPECT_EQ(frame(kOnBear, true), (Events{"bear exit"}));
  EXPECT_EQ(frame(kOnBear, false), (Events{"bear up"}));

  // A frame of hover, then a press, makes the ball both hovered and pressed when it is destroyed,
  // so both an exit and an up could be due.
  frame(kOnBall, false);
  frame(kOnBall, true);
  world.destroy(ball);
  EXPECT_EQ(frame(kOnBall, true), Events{}) << "no exit for a destroyed object";
  EXPECT_EQ(frame(kOnBall, false), Events{});
}

TEST_F(PointerEvents, AThrowingHandlerIsLoggedAndTheOthersStillHearIt) {
  engine::GameObject* front = addObject("front", {0, 0, -1});
  front->AddComponent<ClumsyHandler>();
  // Stands on the other side of the thrower from addObject()'s recorder, so whichever way the
  // components are walked, one recorder comes after the throw.
  front->AddComponent<PointerRecorder>()->events = &events;
  engine::LogCapture log(runtime.log());
  EXPECT_EQ(frame(kOnBear, true),
            (Events{"front enter", "front enter", "front down", "front down"}));
  EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                           "paw slipped (in OnPointerDown of ClumsyHandler on \"front\")"))
      << testing::PrintToString(log.messages());
}

TEST_F(PointerEvents, PressesAndReleasesOnObjectsAreTraced) {
  std::vector<nlohmann::json> records;
  runtime.trace().setSink([&](const nlohmann::json& record) {
    if (record["type"] == "pointer_down" || record["type"] == "pointer_up")
      records.push_back(record);
  });
  frame(kOnNothing, true);
  frame(kOnNothing, false);
  frame(kOnBear, true);
  frame({520, 230}, true);
  // Released over the ball, at (720, 260): the record names the bear, which was pressed, with the
  // position of the release. This is the fifth step, hence frame 5.
  frame({720, 260}, false);
  // The sink refers to the local `records`, while the runtime belongs to the fixture and outlives
  // this function, so the sink is taken off here.
  runtime.trace().setSink(nullptr);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], "pointer_down");
  EXPECT_EQ(records[0]["object"], "bear");
  EXPECT_EQ(records[0]["x"], 500);
  EXPECT_EQ(records[0]["y"], 250);
  EXPECT_EQ(records[0]["frame"], 3);
  EXPECT_EQ(records[1]["type"], "pointer_up");
  EXPECT_EQ(records[1]["object"], "bear");
  EXPECT_EQ(records[1]["x"], 720);
  EXPECT_EQ(records[1]["y"], 260);
  EXPECT_EQ(records[1]["frame"], 5);
}

TEST_F(PointerEvents, HoveringPressingAndReleasingAllocateNothingOnceWarm) {
  // With a list, note() would build strings and allocate; without one it just counts.
  for (auto* object : {bear, ball}) object->GetComponent<PointerRecorder>()->events = nullptr;
  const Vector2 path[] = {kOnNothing, kOnBear, kOnBall, kOnBear, kOnNothing};
  // Ten frames go round the path twice, so that whatever grows on first use has grown before
  // counting starts.
  for (int i = 0; i < 10; ++i) frame(path[i % 5], i % 3 == 0);
  int delivered = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 50; ++i) frame(path[i % 5], i % 3 == 0);
    EXPECT_EQ(counter.count(), 0u);
  }
  for (auto* object : {bear, ball}) delivered += object->GetComponent<PointerRecorder>()->count;
  // One round of the path gives six enters and exits; 12 rounds, warm-up included, make 72 before
  // any press is counted.
  EXPECT_GT(delivered, 50) << "the frames must have delivered events";
}

}  // namespace
