/*
 * Tests the pinch menu and the UI controller object that carries it from scene to scene. A pinch
 * moves the opening clip by hand, and on release the menu settles to one end and switches content,
 * buttons, page interaction and canvas order to match. Forced opens and closes run through the
 * same clip, and a page change first closes the menu, then shows the loading screen, then hands
 * the scene name to the controller. The last tests build a new UI controller copy on each load and
 * check what the surviving one takes from it.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "lorekit/lorekit_controller.h"
#include "shell/change_scene.h"
#include "shell/shell_fixture.h"

namespace {

using shell_test::kClipLength;
using shell_test::ShellWorld;

struct SettleCase {
  const char* name;
  bool startOpen;
  float pinchValue;  // clip seconds: closing in opens, spreading closes
  bool endsOpen;
  int sortingOrder;
};

TEST(Menu, APinchEndingAtAnyClipTimeSettlesToTheNearerEnd) {
  // The clip lasts 0.5 s, so half is 0.25. From closed, 0.3 passes half and opens; from open, -0.3
  // leaves 0.2 and closes. Exactly half goes back to the end it started from. The canvas order
  // drops to 0 after a close from open, while an opening that falls back leaves it at 2.
  const SettleCase cases[] = {
      {"opened past half", false, 0.3f, true, 2},
      {"opened to exactly half", false, 0.25f, false, 2},
      {"opened a little", false, 0.1f, false, 2},
      {"closed below half", true, -0.3f, false, 0},
      {"closed to exactly half", true, -0.25f, true, 2},
      {"closed a little", true, -0.1f, true, 2},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellWorld w;
    // Gives buttonEvents an entry, which the last check of the loop reads.
    w.addPageButton("03_Bear");
    w.frame();
    if (c.startOpen) w.openByPinch();
    ASSERT_EQ(w.menu->open, c.startOpen);

    w.pinch(c.pinchValue);
    // These hold during the pinch in both directions, even when the menu then settles closed.
    EXPECT_TRUE(w.menu->isInMenu);
    EXPECT_TRUE(w.content->activeSelf());
    EXPECT_FALSE(w.canInteract());
    EXPECT_NEAR(w.clipTime(), c.startOpen ? kClipLength + c.pinchValue : c.pinchValue, 1e-5);

    w.release();
    EXPECT_EQ(w.menu->open, c.endsOpen);
    EXPECT_EQ(w.menu->isInMenu, c.endsOpen);
    EXPECT_FALSE(w.menu->isOpening);
    EXPECT_FALSE(w.menu->isClosing);
    EXPECT_EQ(w.content->activeSelf(), c.endsOpen);
    EXPECT_EQ(w.canInteract(), !c.endsOpen);
    EXPECT_EQ(w.canvas->sortingOrder, c.sortingOrder);
    EXPECT_NEAR(w.clipTime(), c.endsOpen ? kClipLength : 0, 1e-5);
    EXPECT_EQ(w.menu->buttonEvents[0].get()->enabled, c.endsOpen);
  }
}

TEST(Menu, ButtonsStopReactingAsACloseStartsAndReactAgainOnlyOnceItSettlesOpen) {
  ShellWorld w;
  engine::GameObject* button = w.addPageButton("03_Bear");
  w.frame();
  auto* relay = button->GetComponent<engine::UIEventRelay>();
  auto* animator = button->GetComponent<engine::Animator>();
  EXPECT_FALSE(relay->enabled) << "off while the menu is closed";
  w.openByPinch();
  EXPECT_TRUE(relay->enabled);

  // A small closing pinch, too short to close the menu: 0.4 s of the clip is left, so it will
  // settle open again.
  w.pinch(-0.1f);
  EXPECT_FALSE(relay->enabled);
  EXPECT_TRUE(animator->IsTriggerSet("ButtonOut"));
  // Fingers lifted, with one frame run: the menu is on its way back to open but has not arrived,
  // so the buttons must stay off.
  w.world.input().touches.clear();
  w.frame();
  EXPECT_FALSE(relay->enabled) << "still settling";
  w.release();
  EXPECT_TRUE(w.menu->open);
  EXPECT_TRUE(relay->enabled);
}

TEST(Menu, ForcedOpenAndCloseGoThroughTheClipAndCloseWaitsForAnOpeningToSettle) {
  ShellWorld w;
  w.frame();
  w.menu->ForceOpenMenu();
  w.frames(3);
  ASSERT_TRUE(w.menu->isOpening);
  w.menu->ForceCloseMenu(true);  // asked during the opening
  // Covers the one-second opening and little more, so the menu is seen open before the queued
  // close has run its course.
  w.framesFor(1.2f);
  EXPECT_TRUE(w.menu->open) << "the opening settles first";
  w.framesFor(2.0f);
  EXPECT_FALSE(w.menu->open);
  EXPECT_FALSE(w.menu->isInMenu);
  EXPECT_FALSE(w.menu->textBoxEnabled) << "the close parks the caption controls";
  // One record for each settled end, in order; the close asked for during the opening adds none of
  // its own.
  EXPECT_EQ(w.valuesOf("menu", "state"), (std::vector<std::string>{"open", "closed"}));
}

TEST(Menu, ForceCloseOnAClosedMenuOnlyParksTheCaptionControlsAndTheMovesAreIdempotent) {
  ShellWorld w;
  w.frame();
  w.menu->ForceCloseMenu(true);
  w.frame();
  EXPECT_FALSE(w.menu->isInMenu);
  EXPECT_EQ(w.ccButton->transform().position().y, -2000);
  EXPECT_EQ(w.menuButton->transform().position().y, 2000);
  // Already parked by the close. A second shift would show as -4000 here, just as a second
  // EnableTextBox would overshoot 0.
  w.menu->DisableTextBox();
  EXPECT_EQ(w.ccButton->transform().position().y, -2000);
  w.menu->EnableTextBox();
  w.menu->EnableTextBox();
  EXPECT_EQ(w.ccButton->transform().position().y, 0);
  EXPECT_EQ(w.menu->menuButtonCollider.get()->transform().position().y, 0);
  EXPECT_TRUE(w.valuesOf("menu", "state").empty());
}

// Records the scene change the menu asks of the scene's controller, and when.
struct PageChange {
  // The members below are made before the first frame in the constructor, so the menu finds the
  // controller when it starts.
  ShellWorld w;
  engine::Camera* loadingCamera =
      w.world.createObject("LoadingCamera")->AddComponent<engine::Camera>();
  engine::Canvas* moreApps = w.world.createObject("MoreApps")->AddComponent<engine::Canvas>();
  Brimwood::Lorekit::LorekitController* controller =
      w.world.createObject("Controller")->AddComponent<Brimwood::Lorekit::LorekitController>();
  engine::GameObject* button = w.addPageButton("03_Bear");

  PageChange() {
    // Off at first, so that the camera being enabled marks the moment the loading screen appears.
    loadingCamera->setEnabled(false);
    w.menu->loadingCamera = loadingCamera;
    w.menu->moreApps = moreApps;
    w.menu->isInMainMenu = true;
    w.frame();
  }
};

TEST(Menu, APageButtonClosesTheMenuShowsTheLoadingScreenAndGoesThroughTheController) {
  PageChange page;
  ShellWorld& w = page.w;
  EXPECT_EQ(w.menu->currentController.get(), page.controller) << "linked when it started";
  w.openByPinch();
  ASSERT_TRUE(w.menu->open);

  page.button->GetComponent<ChangeScene>()->ChangeSceneNow();
  int frames = 0;
  // The frame cap keeps a change that never happens from hanging the test; the scene name checked
  // after the loop then reports it.
  while (w.world.activeSceneName() == "01_Intro" && frames < 200) {
    // The loading screen may not come on while the forced close is still playing.
    EXPECT_FALSE(page.loadingCamera->enabled && w.pinchGesture->IsPinching());
    w.frame();
    ++frames;
  }
  EXPECT_EQ(w.world.activeSceneName(), "03_Bear");
  // The forced close takes one second, then 0.1 s more before the loading screen.
  EXPECT_GE(frames, 33);
  w.frames(10);
  EXPECT_FALSE(w.menu->open) << "the kept menu settles closed in the new scene";
  EXPECT_FALSE(w.menu->isInMainMenu) << "left the title scene";
  EXPECT_FALSE(w.menu->textBoxEnabled);
  EXPECT_EQ(w.valuesOf("scene_change", "scene"), (std::vector<std::string>{"03_Bear"}));
  EXPECT_EQ(w.ui->isAlive(), true) << "the UI controller object survives the load";
}

TEST(Menu, ASceneChangeFromAPageLeavesTheMainMenuFlagAndTheMoreAppsPanelAlone) {
  PageChange page;
  ShellWorld& w = page.w;
  // Kept through the load, to be looked at after it.
  for (engine::Component* kept : std::initializer_list<engine::Component*>{
           page.moreApps, page.controller, page.loadingCamera})
    w.world.dontDestroyOnLoad(kept->gameObject());
  // Changes the name without loading anything, so the menu takes itself to be on a page while the
  // objects built above are all still there.
  w.world.setActiveSceneName("03_Bear", 2);
  w.menu->ForceSceneChange("02_Emporium", "02_emporium");
  // Frames are 1/30 s, as 33 of them make the 1.1 s of the test above. Two come to about 0.07 s,
  // under the 0.1 s wait, and the three below bring it to about 0.17 s.
  w.frames(2);
  EXPECT_FALSE(page.loadingCamera->enabled) << "waits 0.1 s first";
  w.frames(3);
  EXPECT_TRUE(w.menu->isInMainMenu);
  EXPECT_TRUE(page.moreApps->gameObject()->activeSelf());
  EXPECT_EQ(page.controller->nextSceneName, "02_Emporium");
  EXPECT_EQ(page.controller->nextSceneAssetBundle, "02_emporium");
}

TEST(Menu, APageChangeIsUnderWayUntilTheNextPageHasLoadedButNotForAnUnlistedPage) {
  PageChange page;
  ShellWorld& w = page.w;
  w.menu->ForceSceneChange("09_Nowhere", "");
  EXPECT_TRUE(w.menu->IsChangingScene());
  // A page that is not listed never loads, so the change has to end by itself or the menu would
  // count as busy for good.
  w.framesFor(0.5f);
  EXPECT_FALSE(w.menu->IsChangingScene()) << "that page never loads";

  w.menu->ForceSceneChange("03_Bear", "");
  int frames = 0;
  while (w.world.activeSceneName() != "03_Bear" && frames < 100) {
    // Checked before each frame up to the load, so a gap between the close, the wait and the load
    // would be caught.
    EXPECT_TRUE(w.menu->IsChangingScene());
    w.frame();
    ++frames;
  }
  EXPECT_EQ(w.world.activeSceneName(), "03_Bear");
  EXPECT_FALSE(w.menu->IsChangingScene());
}

TEST(Menu, AnEmptyDestinationGoesNowhere) {
  PageChange page;
  auto* change = page.button->GetComponent<ChangeScene>();
  change->sceneToLoad.clear();
  change->ChangeSceneNow();
  page.w.frames(10);
  // Nothing may have been started at all: a routine still waiting would not yet show in the
  // scene_change records.
  EXPECT_EQ(page.w.menu->runningRoutineCount(), 0u);
  EXPECT_TRUE(page.w.valuesOf("scene_change", "scene").empty());
}

TEST(UIController, TheFirstOneSurvivesAndEachLaterSceneCopyRefreshesItThenRemovesItself) {
  // Still null while ShellWorld is being constructed, so the builder leaves a half-built world
  // alone. It is declared before w because the builder holds a reference to it for as long as w
  // lives.
  ShellWorld* outer = nullptr;
  engine::WorldSettings settings = shell_test::titleAndPages();
  settings.sceneBuilder = [&outer](engine::World& world, const std::string&) {
    if (outer != nullptr) outer->makeUIController(world);
    return engine::Status::Ok();
  };
  ShellWorld w(settings);
  outer = &w;
  w.frame();
  EXPECT_FALSE(w.menu->textBoxEnabled) << "parked in the title scene";

  // Switched off by hand, so that finding it enabled after the load shows the copy refreshed the
  // kept controller.
  w.pinchGesture->setEnabled(false);
  w.world.loadScene("03_Bear");
  w.frames(2);
  // The copy has removed itself after two frames, and the pointer check below shows that the
  // original is the one left.
  std::vector<engine::GameObject*> kept = w.world.findAllWithTag("UIController");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.front(), w.ui);
  EXPECT_TRUE(w.pinchGesture->enabled);
  EXPECT_TRUE(w.menu->textBoxEnabled) << "restored on a page";

  w.world.loadScene("01_Intro");
  w.frames(2);
  EXPECT_EQ(w.world.findAllWithTag("UIController").size(), 1u);
  EXPECT_FALSE(w.menu->textBoxEnabled);
}

TEST(UIController, TheMainMenuMarkBelongsToThePageThatSetItAndTheTitleAlwaysHasIt) {
  ShellWorld* outer = nullptr;
  // The bear page's own copy of the menu is marked main.
  engine::WorldSettings settings = shell_test::titleAndPages();
  settings.sceneBuilder = [&outer](engine::World& world, const std::string& scene) {
    if (outer != nullptr)
      outer->makeUIController(world)->GetComponent<Menu>()->isInMainMenu = scene == "03_Bear";
    return engine::Status::Ok();
  };
  ShellWorld w(settings);
  outer = &w;
  w.frame();
  // Loads a scene, gives the new copy two frames to hand over its mark and disappear, then has the
  // kept menu work out the mark again.
  auto markOn = [&w](const char* scene) {
    w.world.loadScene(scene);
    w.frames(2);
    w.menu->RefreshMainMenuMark();
    return w.menu->isInMainMenu;
  };
  EXPECT_FALSE(markOn("02_Emporium"));
  // As ToggleMainMenuSwitch marks it from the page's script.
  w.menu->RefreshMainMenuMark();
  // Set after the page has loaded, with no copy involved. A later refresh on the same page must
  // keep it, and loading that page again must clear it.
  w.menu->isInMainMenu = true;
  w.frames(2);
  w.menu->RefreshMainMenuMark();
  EXPECT_TRUE(w.menu->isInMainMenu) << "the page keeps its own mark";
  EXPECT_FALSE(markOn("02_Emporium")) << "the same page loaded again has not marked itself";
  EXPECT_TRUE(markOn("03_Bear")) << "marked by its own copy of the menu";
  EXPECT_TRUE(markOn("01_Intro")) << "the title";
}

}  // namespace
