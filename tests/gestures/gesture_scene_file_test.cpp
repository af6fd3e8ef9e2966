// The gesture, tracking and television components as a scene file holds them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/story/scene_file.h"
#include "gestures/animate_on_shake.h"
#include "gestures/apple_tv_cursor_controller.h"
#include "gestures/apple_tv_loading_text.h"
#include "gestures/gesture_fixture.h"
#include "gestures/gyroscope_tracking.h"
#include "gestures/lorekit_trigger_on_shake.h"
#include "gestures/mouse_tracking.h"
#include "gestures/pinch_gesture.h"
#include "gestures/swipe_gesture.h"
#include "gestures/swipe_object.h"

namespace {

// Objects refer to each other by id, and some ids are used before the object that carries them
// appears: the drawer names "marker" and the TV names "cursor" ahead of their entries. A reference
// therefore can't be settled while the page is still being read from top to bottom. The order of
// the objects matters as well, because the test reaches them by index from UI at 0 to Loading TV
// at 8; an object inserted in between shifts all the later indices.
constexpr const char* kPage = R"({"objects": [
  {"name": "UI", "components": [{"class": "PinchGesture", "scaler": 2, "checkDistance": 30}]},
  {"name": "Drawer", "components": [
    {"class": "BoxCollider2D"},
    {"class": "SwipeGesture", "directionMarker": "marker"},
    {"class": "engine.Animation"},
    {"class": "SwipeObject", "targetAnimation": "drawer", "animationName": "open",
     "idleAnimationName": "idle", "LorekitTrigger": "drawer open"}],
   "id": "drawer"},
  {"name": "Marker", "id": "marker", "transform": {"localPosition": [0, 3, 0]}},
  {"name": "Jar", "components": [
    {"class": "Brimwood.Lorekit.LorekitTriggerOnShake", "trigger": "jar shaken"},
    {"class": "AnimateOnShake", "trigger": "rattle", "waitTime": 0.75}]},
  {"name": "Ball", "components": [
    {"class": "GyroscopeTracking", "scaler": 0.05, "sizePercentage": [80, 60],
     "offsetPercentage": [0, -10], "keepOnScreenHorizontal": true},
    {"class": "MouseTracking", "resetTime": 1.5, "targetObject": "marker"}]},
  {"name": "TV", "components": [
    {"class": "AppleTVDragAndDropController", "cursorObject": "cursor", "tvSensitivity": 0.01,
     "initialSelection": "marker",
     "selectableObjects": [{"selectableObject": "marker", "cursorPosition": "cursor",
                            "connections": [{"direction": [1, 0], "target": "drawer"}]}]},
    {"class": "AppleTVLoadingText", "normalLoading": "normal", "appleTVLoading": "tv-text"}]},
  {"name": "Cursor", "id": "cursor"},
  {"name": "Loading", "id": "normal", "active": false},
  {"name": "Loading TV", "id": "tv-text"}
]})";

// The protected data of the controller, as the scene stored it.
struct StoredController : AppleTVCursorController {
  static const StoredController& of(const AppleTVCursorController& c) {
    return static_cast<const StoredController&>(c);
  }
  using AppleTVCursorController::initialSelection;
  using AppleTVCursorController::selectableObjects;
};

TEST(GestureSceneFile, LoadsTheStoredFieldsAndTheTelevisionPartsStayHidden) {
  gesture_test::GestureWorld w;
  auto objects = engine::loadSceneText(kPage, "scenes/Page.json", w.world.resources());
  // A page that failed to load has no value to take, so the test must stop here and print the
  // loader's message instead of going on to value().
  ASSERT_TRUE(objects.ok()) << objects.error().message;
  std::vector<engine::GameObject*> roots;
  // The world takes over each root, and the plain pointers kept here follow the order of the page.
  for (auto& root : objects.value()) roots.push_back(w.world.adopt(std::move(root)));
  // One frame has to run before the checks. Several of them read what the components work out when
  // they start, such as the swipe direction and the converted percentages, and not the text of the
  // page.
  w.frame();

  auto* pinch = roots[0]->GetComponent<PinchGesture>();
  ASSERT_NE(pinch, nullptr);
  EXPECT_EQ(pinch->scaler, 2);
  EXPECT_EQ(pinch->checkDistance, 30);
  auto* swipe = roots[1]->GetComponent<SwipeGesture>();
  // The page stores a marker, not a direction. The drawer has no transform entry and the marker
  // stands at (0, 3, 0), so the way from one to the other, brought to length 1, is (0, 1, 0).
  EXPECT_EQ(swipe->targetDirection, (engine::Vector3{0, 1, 0}));
  EXPECT_EQ(roots[1]->GetComponent<SwipeObject>()->LorekitTrigger, "drawer open");
  EXPECT_EQ(roots[3]->GetComponent<Brimwood::Lorekit::LorekitTriggerOnShake>()->trigger,
            "jar shaken");
  // The timer begins full, at the stored waitTime of 0.75, so the first shake does not have to
  // wait out a cool-down.
  EXPECT_EQ(roots[3]->GetComponent<AnimateOnShake>()->currentTime, 0.75f);
  auto* tilt = roots[4]->GetComponent<GyroscopeTracking>();
  EXPECT_FLOAT_EQ(tilt->sizePercentage.x, 0.8f) << "a fraction once started";
  EXPECT_FLOAT_EQ(tilt->sizePercentage.y, 0.6f);
  EXPECT_FLOAT_EQ(tilt->offsetPercentage.y, -0.1f);
  // The page stores true here. Ball has no BoxCollider2D, and starting the component clears the
  // flag.
  EXPECT_FALSE(tilt->keepOnScreenHorizontal) << "no box collider to keep on screen";
  EXPECT_EQ(roots[4]->GetComponent<MouseTracking>()->resetTime, 1.5f);

  auto* tv = roots[5]->GetComponent<AppleTVCursorController>();
  ASSERT_NE(tv, nullptr);
  // The lookup goes by the base class and still finds the drag and drop controller, so the class
  // name in the page decides which type is built.
  EXPECT_TRUE(tv->isA(AppleTVDragAndDropController::StaticClass()));
  EXPECT_EQ(tv->mouseSensitivity, 0.002f) << "the default";
  EXPECT_EQ(tv->tvSensitivity, 0.01f);
  const StoredController& stored = StoredController::of(*tv);
  // References in the page arrive as pointers to the adopted objects: "marker" is roots[2], and
  // "drawer", two levels down in the connections, is roots[1].
  EXPECT_EQ(stored.initialSelection.get(), roots[2]);
  ASSERT_EQ(stored.selectableObjects.size(), 1u);
  ASSERT_EQ(stored.selectableObjects[0].connections.size(), 1u);
  EXPECT_EQ(stored.selectableObjects[0].connections[0].target.get(), roots[1]);
  EXPECT_FALSE(roots[6]->activeSelf()) << "the cursor is hidden";
  // The page stores this object as inactive and its TV counterpart as active. Both end up the
  // other way round, which shows that AppleTVLoadingText sets the two itself when it is not
  // running on a television.
  EXPECT_TRUE(roots[7]->activeSelf()) << "the ordinary loading text is shown";
  EXPECT_FALSE(roots[8]->activeSelf());
}

TEST(GestureSceneFile, TheTelevisionRecordsHaveTheirConstructors) {
  gesture_test::GestureWorld w;
  engine::GameObject* a = w.world.createObject("A");
  engine::GameObject* b = w.world.createObject("B");
  // The two objects are passed in the order selectable, then cursor position. Both are the same
  // type, so swapping them would still compile; two different objects make the mix-up visible.
  const AppleTVCursorController::Selectable selectable(a, b);
  EXPECT_EQ(selectable.selectableObject.get(), a);
  EXPECT_EQ(selectable.cursorPosition.get(), b);
  EXPECT_FALSE(selectable.snapToPosition);
  EXPECT_TRUE(selectable.connections.empty());
  const AppleTVCursorController::SwipeConnection connection({0, -1}, a);
  EXPECT_EQ(connection.direction, (engine::Vector2{0, -1}));
  EXPECT_EQ(connection.target.get(), a);
}

}  // namespace
