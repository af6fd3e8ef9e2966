/*
 * Runs app event actions from small JSON sequences and checks what each one changes, or leaves
 * alone when a reference is missing. An action finds its objects by name in the table of its
 * eventGuid: bind puts an object there, while giveTables supplies a table in which the name
 * resolves to nothing. Tables are filled before startJson, and the sequence is then stepped.
 * Results are read from the menus, the active scene name and the finished state.
 */
#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "gestures/pinch_gesture.h"
#include "lorekit/sequence_fixture.h"
#include "shell/app_events/menu_actions.h"
#include "shell/change_scene.h"
#include "shell/menu.h"

namespace {

using sequence_test::SequenceFixture;

// Holds two live menus and a camera whose only child is "LoadingText". The first test relies on
// there being no "FailedLoad" child.
struct AppScene {
  SequenceFixture fx;
  Menu* kept = menuOn("UIController");
  Menu* other = menuOn("OtherMenu");
  engine::GameObject* cameraObject = fx.world.createObject("LoadingCamera");
  engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
  // The camera object owns the child; this pointer only refers to it.
  engine::GameObject* loadingText =
      cameraObject->addChild(std::make_unique<engine::GameObject>("LoadingText"));

  // Called from the initialisers of kept and other, so it may use only fx, which is declared
  // before them.
  Menu* menuOn(const char* name) {
    engine::GameObject* object = fx.world.createObject(name);
    object->AddComponent<PinchGesture>();
    return object->AddComponent<Menu>();
  }
};

TEST(AppEvents, SetupMenuButtonsGivesEveryLiveMenuTheCameraAndTheChildrenItHas) {
  AppScene s;
  // An old value is set first, so the null checked below shows that a missing child overwrites
  // what the menu had.
  s.kept->failedText = s.fx.world.createObject("OldFailed");
  s.fx.bind("setup", "camera", s.camera);
  s.fx.startJson(R"([{"class": "SetupMenuButtons", "eventGuid": "setup",
                      "loadingCamera": {"name": "camera"}}])");
  s.fx.step();
  // The JSON names only the camera, yet both menus must have received it.
  for (Menu* menu : {s.kept, s.other}) {
    EXPECT_EQ(menu->loadingCamera.get(), s.camera);
    EXPECT_EQ(menu->loadingText.get(), s.loadingText);
    EXPECT_EQ(menu->failedText.get(), nullptr) << "the camera has no \"FailedLoad\"";
  }
}

TEST(AppEvents, TheMenuActionsSetWhatTheyNameAndDoNothingWithoutTheirFirstReference) {
  AppScene s;
  auto* canvas = s.fx.world.createObject("MoreApps")->AddComponent<engine::Canvas>();
  auto* replay = s.fx.world.createObject("Replay")->AddComponent<ChangeScene>();
  // Set beforehand so that the null at the end is the action's doing: its menu is found and its
  // canvas is not, and the missing canvas clears the field.
  s.kept->moreApps = canvas;
  s.fx.bind("more", "menu", s.kept);  // the canvas reference resolves to nothing
  s.fx.bind("replay", "menu", s.kept);
  s.fx.bind("replay", "change", replay);
  s.fx.bind("main", "menu", s.kept);
  s.fx.bind("box", "menu", s.kept);
  s.fx.giveTables("nothing");
  // The two ToggleTextBox entries carry opposite values. If the last one reached the menu,
  // textBoxEnabled would end up true.
  s.fx.startJson(R"([
      {"class": "SetupMoreApps", "eventGuid": "more", "targetMenu": {"name": "menu"},
       "targetCanvas": {"name": "canvas"}},
      {"class": "SetupReplayButton", "eventGuid": "replay", "targetMenu": {"name": "menu"},
       "targetSceneChange": {"name": "change"}},
      {"class": "ToggleMainMenuSwitch", "eventGuid": "main", "targetMenu": {"name": "menu"},
       "value": true},
      {"class": "ToggleTextBox", "eventGuid": "box", "targetMenu": {"name": "menu"},
       "value": false},
      {"class": "ToggleTextBox", "eventGuid": "nothing", "targetMenu": {"name": "menu"},
       "value": true}
  ])");
  s.fx.step();
  EXPECT_EQ(s.kept->moreApps.get(), nullptr);
  EXPECT_EQ(replay->menu.get(), s.kept);
  EXPECT_TRUE(s.kept->isInMainMenu);
  EXPECT_FALSE(s.kept->textBoxEnabled) << "the last toggle's menu resolves to nothing";
}

TEST(ForceMenuClose, OnAClosedMenuParksTheCaptionControlsAndPassesOnceThePinchIsIdle) {
  AppScene s;
  s.fx.bind("close", "menu", s.kept);
  s.fx.startJson(R"([{"class": "ForceMenuClose", "eventGuid": "close",
                      "targetMenu": {"name": "menu"}}])");
  // With the menu already closed the sequence has to be over within two steps; 5 is only the limit
  // for trying.
  EXPECT_LE(s.fx.stepUntilFinished(5), 2);
  EXPECT_TRUE(s.fx.finished());
  EXPECT_FALSE(s.kept->textBoxEnabled);
}

TEST(ForceMenuClose, WithoutALiveMenuInTheEmporiumAsksForTheNextSceneAndNeverPasses) {
  struct Case {
    const char* scene;
    int index;
    const char* sceneAfter;
  };
  // From index 1 the next entry in the scene list is 03_Bear. The second case already stands on
  // 03_Bear, the last entry, and must stay there.
  for (const Case c : {Case{"02_Emporium", 1, "03_Bear"}, Case{"03_Bear", 2, "03_Bear"}}) {
    SCOPED_TRACE(c.scene);
    engine::WorldSettings scenes;
    scenes.sceneList = {"01_Intro", "02_Emporium", "03_Bear"};
    SequenceFixture fx(scenes);
    fx.world.setActiveSceneName(c.scene, c.index);
    fx.giveTables("close");
    fx.startJson(R"([{"class": "ForceMenuClose", "eventGuid": "close",
                      "targetMenu": {"name": "menu"}}])");
    fx.step();
    // Holds in both cases: asking for another scene does not finish the action, so nothing after
    // it in the sequence could run.
    EXPECT_FALSE(fx.finished());
    EXPECT_EQ(fx.world.activeSceneName(), c.sceneAfter);
  }
}

}  // namespace
