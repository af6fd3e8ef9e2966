/*
 * Drags items onto receivers and checks the counts, triggers, animations, sounds and positions
 * that follow. A receiver lists the items it accepts; picking an item up or dropping it compares
 * its box with those receivers' boxes, and the overlap alone decides whether a count goes down or
 * up. Most tests call the pointer handlers directly, which keeps hits free of screen coordinates,
 * and use the pointer position just where following it matters. A frame must run after the scene
 * is built and before the first pick-up, so that the components have started. The switch for
 * interaction is static and shared by all items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/camera/view_mapping.h"
#include "interaction/inactivity_indicator.h"
#include "interaction/interaction_fixture.h"
#include "interaction/lorekit_drag_receiver.h"
#include "interaction/lorekit_draggable.h"

namespace {

using namespace Brimwood::Lorekit;

// Receivers of 2 x 2 units and items of 1 x 1, each with an animator whose triggers are
// named after the moment they mark.
class DragScene : public interaction_test::InteractionWorld {
 public:
  // The item's collider comes from the fixture's object(). The last two names are triggers for the
  // receiver's animator, kept on the item, so one receiver can react differently to different
  // items.
  LorekitDraggable* item(const std::string& name, engine::Vector3 at) {
    engine::GameObject* object = this->object(name, at);
    auto* draggable = object->AddComponent<LorekitDraggable>();
    draggable->targetAnimator = object->AddComponent<engine::Animator>();
    draggable->dragAnimation = "drag";
    draggable->hitAnimation = "hit";
    draggable->missAnimation = "miss";
    draggable->receiverDragAnimation = "itemLifted";
    draggable->receiverMissAnimation = "itemMissed";
    return draggable;
  }

  // `items` is the single link between the two sides: an item that is not listed here does not
  // count for this receiver. With `withCollider` false the object is made directly in the world
  // and has to be positioned by hand.
  LorekitDragReceiver* receiver(const std::string& name, engine::Vector3 at,
                                std::vector<LorekitDraggable*> items, int numberNeeded = 1,
                                bool withCollider = true) {
    engine::GameObject* object =
        withCollider ? this->object(name, at, {2, 2}) : world.createObject(name);
    if (!withCollider) object->transform().setPosition(at);
    auto* receiver = object->AddComponent<LorekitDragReceiver>();
    receiver->targetAnimator = object->AddComponent<engine::Animator>();
    receiver->itemPlacedAnimation = "placed";
    receiver->lorekitTrigger = name + " full";
    receiver->numberNeeded = numberNeeded;
    for (LorekitDraggable* listed : items) receiver->allDraggableObjects.emplace_back(listed);
    return receiver;
  }

  // Picks `item` up, puts it at `at` and lets go there.
  void dragTo(LorekitDraggable& item, engine::Vector3 at) {
    // Picking up comes before the move, so a receiver the item already lies on notices that it is
    // leaving. No frame runs in between, so the item can't jump to the pointer and the drop
    // happens exactly at `at`.
    item.OnPointerDown({});
    item.transform().setPosition(at);
    item.OnPointerUp({});
  }

  // Nothing resets triggers in these tests, so this answers whether the trigger was set at some
  // time since the scene was built, not whether the latest action set it.
  static bool set(const engine::Ref<engine::Animator>& animator, const std::string& trigger) {
    return animator->IsTriggerSet(trigger);
  }
};

// A drop point for the item's centre and whether the receiver at the origin takes it.
struct OverlapCase {
  const char* name;
  engine::Vector3 drop;
  bool hit;
};

TEST(DragAndDrop, ADropHitsWhenTheBoxesOverlapOrTouch) {
  // Receiver box [-1, 1] on both axes; the item's box is 1 wide around the drop point.
  const std::vector<OverlapCase> cases{
      {"inside", {0.2f, -0.3f, 0}, true},
      {"touching the right edge", {1.5f, 0, 0}, true},
      {"touching a corner", {-1.5f, 1.5f, 0}, true},
      {"just past the edge", {1.5f + 1e-3f, 0, 0}, false},
      {"far away", {4, 4, 0}, false},
      {"at another depth", {0, 0, 30}, true},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Triggers, counts and trace all pile up within a scene, so each case gets a new one.
    DragScene s;
    LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
    LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
    s.frame();
    s.dragTo(*apple, c.drop);
    EXPECT_EQ(basket->currentNumberOfObjects, c.hit ? 1 : 0);
    EXPECT_EQ(s.valuesOf("drop", "hit"), (std::vector<std::string>{c.hit ? "true" : "false"}));
    EXPECT_EQ(DragScene::set(apple->targetAnimator, "hit"), c.hit);
    EXPECT_EQ(DragScene::set(apple->targetAnimator, "miss"), !c.hit);
    EXPECT_EQ(DragScene::set(basket->targetAnimator, "placed"), c.hit);
    EXPECT_EQ(DragScene::set(basket->targetAnimator, "itemMissed"), !c.hit);
    // After a hit the item stays where it was let go; it is not moved to the receiver's centre.
    EXPECT_EQ(apple->transform().position().x, c.hit ? c.drop.x : 5) << "a miss springs back";
  }
}

TEST(DragAndDrop, EveryOverlappingReceiverCountsTheItem) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  LorekitDragReceiver* left = s.receiver("Left", {-1, 0, 0}, {apple});
  LorekitDragReceiver* right = s.receiver("Right", {1, 0, 0}, {apple});
  LorekitDragReceiver* far = s.receiver("Far", {0, 9, 0}, {apple});
  s.frame();
  // The item's box spans -0.5 to 0.5, while the left receiver covers -2 to 0 and the right one 0
  // to 2, so it overlaps both.
  s.dragTo(*apple, {0, 0, 0});
  for (LorekitDragReceiver* hit : {left, right}) {
    EXPECT_EQ(hit->currentNumberOfObjects, 1);
    EXPECT_TRUE(DragScene::set(hit->targetAnimator, "placed"));
    EXPECT_FALSE(DragScene::set(hit->targetAnimator, "itemMissed"));
  }
  // The drop as a whole is a hit, yet a listed receiver that was not touched still plays its own
  // miss animation.
  EXPECT_TRUE(DragScene::set(far->targetAnimator, "itemMissed"));
  EXPECT_EQ(s.triggers(), (std::vector<std::string>{"Left full", "Right full"}));
}

TEST(DragAndDrop, AMissPlaysEachReceiversMissAnimationAndSpringsBackUnlessToldNotTo) {
  for (bool snapBack : {true, false}) {
    SCOPED_TRACE(snapBack ? "snapBackOnMiss" : "stays where dropped");
    DragScene s;
    LorekitDraggable* apple = s.item("Apple", {5, 0, 2});
    apple->snapBackOnMiss = snapBack;
    LorekitDragReceiver* first = s.receiver("First", {0, 0, 0}, {apple});
    LorekitDragReceiver* second = s.receiver("Second", {0, 4, 0}, {apple});
    // This receiver has no collider and lies on the same x as the drop point, so a missing box is
    // what keeps it out.
    LorekitDragReceiver* bare = s.receiver("Bare", {-4, 0, 0}, {apple}, 1, false);
    s.frame();
    s.dragTo(*apple, {-4, -4, 2});
    EXPECT_TRUE(DragScene::set(first->targetAnimator, "itemMissed"));
    EXPECT_TRUE(DragScene::set(second->targetAnimator, "itemMissed"));
    EXPECT_FALSE(DragScene::set(bare->targetAnimator, "itemMissed")) << "no box, never missed";
    // Lifting an item is announced to every receiver that lists it, without looking at boxes; a
    // box is needed just for hits and misses.
    EXPECT_TRUE(DragScene::set(bare->targetAnimator, "itemLifted"));
    const engine::Vector3 at = apple->transform().position();
    // The spring back restores the place the item started from, (5, 0).
    EXPECT_EQ(at.x, snapBack ? 5 : -4);
    EXPECT_EQ(at.y, snapBack ? 0 : -4);
  }
}

// How many items a receiver needs, how many are dropped on it, and how many times its value must
// go out.
struct CountCase {
  const char* name;
  int numberNeeded;
  int drops;
  size_t triggersSent;
};

// The count is compared after each drop, and reaching or passing the needed number sends the
// value. With three needed, the third drop sends and so does the fourth. With none needed nothing
// goes out by itself: the first drop brings the count to 1 and sends.
TEST(DragAndDrop, AReceiverSendsItsValueEachTimeItsCountReachesWhatItNeeds) {
  const std::vector<CountCase> cases{
      {"two of three", 3, 2, 0},
      {"the third", 3, 3, 1},
      {"a fourth sends again", 3, 4, 2},
      {"none needed: the first sends", 0, 1, 1},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    DragScene s;
    std::vector<LorekitDraggable*> apples;
    for (int i = 0; i < c.drops; ++i)
      apples.push_back(s.item("Apple" + std::to_string(i), {5, float(i) * 2, 0}));
    LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, apples, c.numberNeeded);
    s.frame();
    for (LorekitDraggable* apple : apples) s.dragTo(*apple, {0, 0, 0});
    EXPECT_EQ(basket->currentNumberOfObjects, c.drops);
    EXPECT_EQ(s.triggers(), std::vector<std::string>(c.triggersSent, "Basket full"));
  }
}

TEST(DragAndDrop, LiftingAnItemOffItsReceiverTakesItOutOfTheCount) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  s.dragTo(*apple, {0, 0, 0});
  apple->OnPointerDown({});
  EXPECT_EQ(basket->currentNumberOfObjects, 0);
  EXPECT_TRUE(DragScene::set(basket->targetAnimator, "itemLifted"));
  // The item was not moved, so it overlaps the basket again. The count goes from 0 back to 1,
  // which reaches the needed number anew and sends the value a second time.
  apple->OnPointerUp({});  // back on the basket
  EXPECT_EQ(basket->currentNumberOfObjects, 1);
  EXPECT_EQ(s.triggers(), (std::vector<std::string>{"Basket full", "Basket full"}));
  EXPECT_EQ(s.valuesOf("receiver_count", "count"), (std::vector<std::string>{"1", "0", "1"}));
  EXPECT_EQ(s.valuesOf("receiver_count", "object"), std::vector<std::string>(3, "Basket"));
}

TEST(DragAndDrop, CountsAreNotClamped) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {0, 0, 0});  // starts on the basket, uncounted
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  // Picking up subtracts one because the boxes overlap, not because the receiver remembers having
  // counted this item. From 0 that gives -1, and a further 2 gives -3; the count is neither held
  // at 0 nor refused, and both changes are recorded.
  apple->OnPointerDown({});
  EXPECT_EQ(basket->currentNumberOfObjects, -1);
  basket->ReduceCount(2);
  EXPECT_EQ(basket->currentNumberOfObjects, -3);
  EXPECT_EQ(s.valuesOf("receiver_count", "count"), (std::vector<std::string>{"-1", "-3"}));
}

TEST(DragAndDrop, AHeldItemFollowsThePointerAtItsOwnDepth) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 3});
  s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  apple->OnPointerDown({});
  const engine::ViewMapping view = engine::mainView(s.world);
  // The world point is turned into a pointer position through the same view the item uses, so the
  // test doesn't depend on the size of the screen. The point lies at depth 0 and the item at 3,
  // which shows that depth is taken from the item.
  s.world.input().pointerPosition = view.worldToInput({-2, 1.5f, 0});
  s.frame();
  const engine::Vector3 at = apple->transform().position();
  EXPECT_NEAR(at.x, -2, 1e-4);
  EXPECT_NEAR(at.y, 1.5f, 1e-4);
  EXPECT_EQ(at.z, 3);
}

TEST(DragAndDrop, SwitchingInteractionOffDropsTheHeldItemBeforeItFollows) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  apple->OnPointerDown({});
  apple->transform().setPosition({0, 0, 0});
  // The pointer is far from the basket. If the item followed it once more before being dropped,
  // the drop would miss and the count would stay 0.
  s.world.input().pointerPosition = engine::mainView(s.world).worldToInput({9, 9, 0});
  LorekitInteractable::setCanInteract(false);
  s.frame();
  EXPECT_FALSE(apple->pickedUp);
  EXPECT_EQ(apple->transform().position().x, 0) << "dropped where it was, not at the pointer";
  EXPECT_EQ(basket->currentNumberOfObjects, 1);
  // The switch is shared by all items, so it is turned on again before going on. The item must not
  // resume being held by this.
  LorekitInteractable::setCanInteract(true);
  s.frame();
  // This release finds the item no longer picked up and is ignored, which leaves one drop in the
  // trace.
  apple->OnPointerUp({});  // the release after the switch came back on
  EXPECT_EQ(basket->currentNumberOfObjects, 1) << "a dropped item is not counted twice";
  EXPECT_EQ(s.valuesOf("drop", "hit").size(), 1u);
}

TEST(DragAndDrop, AForcedReleaseOfAnItemOnAReceiverCountsItOnceMore) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  s.dragTo(*apple, {0, 0, 0});
  // MouseUpAction runs the drop without asking whether the item is held, and the item still
  // overlaps the basket, so the count rises from 1 to 2. OnPointerUp does ask, so the stray
  // release after it changes nothing. Code that forces a release has to expect the extra count.
  apple->MouseUpAction({});  // as ForceMouseUp calls it
  EXPECT_EQ(basket->currentNumberOfObjects, 2);
  EXPECT_EQ(s.triggers().size(), 2u);
  apple->OnPointerUp({});  // a stray release of the pointer's own counts nothing
  EXPECT_EQ(basket->currentNumberOfObjects, 2);
}

TEST(DragAndDrop, ResetWhileHeldPutsTheItemAtItsStartAndItFollowsAgain) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  s.dragTo(*apple, {0, 0, 0});
  apple->OnPointerDown({});
  apple->OnPointerUp({});  // counted again
  apple->OnPointerDown({});
  EXPECT_EQ(basket->currentNumberOfObjects, 0);
  // The item is in the air, so its count was already taken off, but its box from 0 to 1 overlaps
  // the basket again.
  apple->transform().setPosition({0.5f, 0, 0});  // held over the basket
  basket->ResetAllDraggables();
  // Resetting subtracts for an overlap just as picking up does, so 0 becomes -1 even though the
  // item was held and not counted.
  EXPECT_EQ(basket->currentNumberOfObjects, -1) << "taken off the basket it lay on";
  EXPECT_EQ(apple->transform().position().x, 5);
  EXPECT_TRUE(apple->pickedUp);
  s.world.input().pointerPosition = engine::mainView(s.world).worldToInput({-3, 0, 0});
  // The reset does not let go of the item, so the next frame moves it from its start to the
  // pointer.
  s.frame();
  EXPECT_NEAR(apple->transform().position().x, -3, 1e-4);
}

TEST(DragAndDrop, SwitchedOffItemsStaySwitchedOffAfterAReset) {
  struct Case {
    const char* name;
    bool turnOffWhenFound;
    bool turnOffRemaining;
    std::vector<bool> enabledAfter;  // the placed item, then the one never placed
  };
  const std::vector<Case> cases{
      {"nothing switched off", false, false, {true, true}},
      {"the placed item", true, false, {false, true}},
      {"every listed item once enough are placed", false, true, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DragScene s;
    LorekitDraggable* placed = s.item("Placed", {5, 0, 0});
    LorekitDraggable* waiting = s.item("Waiting", {5, 3, 0});
    LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {placed, waiting});
    basket->turnOffWhenFound = c.turnOffWhenFound;
    basket->turnOffRemaining = c.turnOffRemaining;
    s.frame();
    s.dragTo(*placed, {0, 0, 0});
    basket->ResetAllDraggables();
    // The reset moves a switched-off item home like the others, but it does not switch its
    // collider on again, so it can't be picked up afterwards without further work.
    EXPECT_EQ(placed->transform().position().x, 5);
    EXPECT_EQ(placed->myCollider->enabled, c.enabledAfter[0]);
    EXPECT_EQ(waiting->myCollider->enabled, c.enabledAfter[1]);
  }
}

TEST(DragAndDrop, TheHintGoesOutOnAHitAndComesBackOnAMissOrReset) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  // The indicator sits on the item itself and is not assigned to a field; the item finds it on its
  // own object.
  auto* hint = apple->gameObject()->AddComponent<InactivityIndicator>();
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  s.dragTo(*apple, {0, 0, 0});
  EXPECT_FALSE(hint->enabled);
  basket->ResetAllDraggables();
  EXPECT_TRUE(hint->enabled);
  // This second hit puts the hint out again, so the miss that follows must bring it back itself
  // and can't pass on what the reset left behind.
  s.dragTo(*apple, {0, 0, 0});
  s.dragTo(*apple, {9, 9, 0});
  EXPECT_TRUE(hint->enabled);
}

TEST(DragAndDrop, AnItemNoReceiverListsAlwaysMisses) {
  DragScene s;
  LorekitDraggable* stray = s.item("Stray", {5, 0, 0});
  // The boxes overlap fully after the drop. The empty list alone makes it a miss, and the item
  // returns to x = 5.
  LorekitDragReceiver* basket = s.receiver("Basket", {0, 0, 0}, {});
  s.frame();
  s.dragTo(*stray, {0, 0, 0});
  EXPECT_EQ(basket->currentNumberOfObjects, 0);
  EXPECT_EQ(stray->transform().position().x, 5);
  EXPECT_EQ(s.valuesOf("drop", "hit"), (std::vector<std::string>{"false"}));
}

TEST(DragAndDrop, PickUpAndHitSoundsShareOneChannel) {
  DragScene s;
  LorekitDraggable* apple = s.item("Apple", {5, 0, 0});
  apple->pickupSound = sound_test::addConstantClip(s.world, "lift", 0.5f, 2.0f);
  apple->hitSound = sound_test::addConstantClip(s.world, "plop", 0.5f, 1.0f);
  apple->missSound = sound_test::addConstantClip(s.world, "boing", 0.5f, 1.0f);
  // Set to something other than full volume, so the trace shows that all three sounds use the
  // item's own setting.
  apple->audioVolume = 0.5f;
  s.receiver("Basket", {0, 0, 0}, {apple});
  s.frame();
  s.dragTo(*apple, {0, 0, 0});
  // The second drag lifts the item off the basket and lets go in empty space, which plays the
  // pick-up sound again and then the miss sound.
  s.dragTo(*apple, {9, 9, 0});
  EXPECT_EQ(s.valuesOf("sound", "clip"),
            (std::vector<std::string>{"lift", "plop", "lift", "boing"}));
  // All four sounds name the same channel, the miss sound included.
  EXPECT_EQ(s.valuesOf("sound", "channel"), std::vector<std::string>(4, "DraggableSoundEffect"));
  EXPECT_EQ(s.valuesOf("sound", "loop"), std::vector<std::string>(4, "false"));
  EXPECT_EQ(s.valuesOf("sound", "volume"), std::vector<std::string>(4, "0.5"));
}

}  // namespace
