/*
 * Presses the back key in different states of the app and checks that one press takes one step:
 * close the gate, close a sub-panel, close the options, open the menu, or leave through the menu.
 * BackScene builds the world with everything but the gate, the options panel and the feedback
 * panel showing. A test puts it in a situation, sets the key flag for one frame, then steps on and
 * compares panels, triggers, the quit request and the recorded scene changes. Later tests cover
 * the shared state given back, timing during a forced opening, the credits wait and exitGame.
 */
#include "shell/back_button_controller.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "shell/age_gate.h"
#include "shell/options_menu.h"
#include "shell/shell_fixture.h"

namespace {

using shell_test::ShellWorld;

// Listed in order of precedence: the gate comes before the options, and the options before the
// menu.
enum class Situation {
  GateUp,
  OptionsWithFeedback,
  OptionsAlone,
  MenuClosed,
  MenuPinching,
  MenuInUseOnTitle,
  MenuInUseOnPage,
};

// The state expected after the press, not what changed. The cases fill it by position, so a new
// field must be added to every row in the same place.
struct Effect {
  bool gateUp, optionsUp, feedbackUp;
  bool forcedPinch, buttonDown, quit;
  std::vector<std::string> sceneChanges;
};

// The whole app around the back key: gate, options with a feedback panel, the menu and the
// page's menu button.
struct BackScene {
  ShellWorld w;
  engine::GameObject* gateObject = w.world.createObject("AgeGate");
  AgeGate* gate = gateObject->AddComponent<AgeGate>();
  engine::GameObject* optionsObject = w.world.createObject("Options");
  OptionsMenu* options = optionsObject->AddComponent<OptionsMenu>();
  engine::GameObject* optionsPanel = w.world.createObject("OptionsPanel");
  engine::GameObject* feedback = w.world.createObject("Feedback");
  engine::GameObject* navButton = w.world.createObject("NavMenuButton");
  engine::Animator* navAnimator = navButton->AddComponent<engine::Animator>();
  BackButtonController* back = w.world.createObject("Back")->AddComponent<BackButtonController>();
  bool closeActionRan = false;

  BackScene() {
    // Tag and links are set before the first frame, when the components start.
    navButton->setTag("NavMenuButton");
    options->optionsMenu = optionsPanel;
    options->feedbackMenu = feedback;
    back->ageGateObject = gateObject;
    back->optionsObject = optionsObject;
    // The Options object itself stays active; just its panel is hidden, so the component keeps
    // working while the options are closed.
    for (engine::GameObject* hidden : {gateObject, optionsPanel, feedback})
      hidden->SetActive(false);
    w.frame();
  }

  void put(Situation situation) {
    switch (situation) {
      case Situation::GateUp:
        // Pass and fail are null because a back press closes the gate without a check, so the
        // close action alone is expected to run.
        gate->Activate(nullptr, nullptr, [this] { closeActionRan = true; });
        // The options panel is shown as well, to prove that the gate wins when both are up.
        optionsPanel->SetActive(true);
        break;
      case Situation::OptionsWithFeedback:
        optionsPanel->SetActive(true);
        feedback->SetActive(true);
        break;
      case Situation::OptionsAlone:
        optionsPanel->SetActive(true);
        break;
      case Situation::MenuClosed:
        break;
      case Situation::MenuPinching:
        w.menu->isInMenu = true;
        w.pinchGesture->ForcePinch();
        break;
      case Situation::MenuInUseOnTitle:
        w.menu->isInMenu = true;
        w.menu->isInMainMenu = true;
        break;
      case Situation::MenuInUseOnPage:
        w.menu->isInMenu = true;
        break;
    }
  }

  void pressBack() {
    // The flag has to be set before the frame that reads it.
    w.world.input().backKeyDown = true;
    w.frame();
  }
};

TEST(BackKey, OnePressDoesTheFirstThingThatAppliesInOrderOfPrecedence) {
  struct Case {
    const char* name;
    Situation situation;
    Effect effect;
  };
  // A press closes the topmost thing and no more: with the gate up the options stay, and with the
  // feedback panel up that panel goes while the options stay. Leaving a page records a change to
  // 01_Intro, while on the title it requests a quit instead.
  const Case cases[] = {
      {"gate up", Situation::GateUp, {false, true, false, false, false, false, {}}},
      {"options with a sub-panel",
       Situation::OptionsWithFeedback,
       {false, true, false, false, false, false, {}}},
      {"options alone", Situation::OptionsAlone, {false, false, false, false, false, false, {}}},
      {"menu closed", Situation::MenuClosed, {false, false, false, true, true, false, {}}},
      {"menu pinching", Situation::MenuPinching, {false, false, false, true, true, false, {}}},
      {"menu in use, title scene",
       Situation::MenuInUseOnTitle,
       {false, false, false, false, true, true, {}}},
      {"menu in use, a page",
       Situation::MenuInUseOnPage,
       {false, false, false, false, true, false, {"01_Intro"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BackScene s;
    s.put(c.situation);
    s.pressBack();
    // Long enough for routines started by the press to act, yet short of a forced opening's end,
    // so IsPinching is still true in the two rows that expect it.
    s.w.framesFor(0.3f);
    EXPECT_EQ(s.gateObject->activeSelf(), c.effect.gateUp);
    EXPECT_EQ(s.closeActionRan, c.situation == Situation::GateUp);
    EXPECT_EQ(s.optionsPanel->activeSelf(), c.effect.optionsUp);
    EXPECT_EQ(s.feedback->activeSelf(), c.effect.feedbackUp);
    EXPECT_EQ(s.w.pinchGesture->IsPinching(), c.effect.forcedPinch);
    EXPECT_EQ(s.navAnimator->IsTriggerSet("ButtonDown"), c.effect.buttonDown);
    EXPECT_EQ(s.w.runtime.quitRequested(), c.effect.quit);
    EXPECT_EQ(s.w.valuesOf("scene_change", "scene"), c.effect.sceneChanges);
  }
}

TEST(BackKey, ClosingTheGateGivesTheMenuVoiceAndPageBackAndSoDoesClosingTheOptions) {
  BackScene s;
  s.options->ageGate = s.gate;
  s.options->ActivateAgeGate();
  ASSERT_FALSE(s.w.menu->enabled);
  ASSERT_TRUE(s.w.voiceMuted());
  // This press finds the gate, so voice, menu and page must come back although the options were
  // never shown.
  s.pressBack();
  EXPECT_FALSE(s.gateObject->activeSelf());
  EXPECT_TRUE(s.w.menu->enabled);
  EXPECT_FALSE(s.w.voiceMuted()) << "the options never opened";
  EXPECT_TRUE(s.w.canInteract());

  s.options->ActivateAgeGate();
  s.options->EnableOptionsMenu();
  // The gate object is switched off directly, without Deactivate, so that the next press reaches
  // the options and not the gate.
  s.gate->gameObject()->SetActive(false);

  // The options have now been enabled twice, and a single close must still unmute the voice and
  // free the page.
  s.options->EnableOptionsMenu();
  s.pressBack();
  EXPECT_FALSE(s.optionsPanel->activeSelf());
  EXPECT_FALSE(s.w.voiceMuted());
  EXPECT_TRUE(s.w.canInteract());
}

TEST(BackKey, InTheTitleSceneOpensTheMenuThenOnlyPlaysTheButtonDuringTheOpeningThenQuits) {
  BackScene s;
  s.w.menu->isInMainMenu = true;
  s.pressBack();
  s.w.frame();
  EXPECT_TRUE(s.w.menu->isInMenu);
  s.w.framesFor(0.5f);
  // Half a second into the forced opening the press must not count as leaving the title scene.
  s.pressBack();
  EXPECT_FALSE(s.w.runtime.quitRequested()) << "the forced opening is still under way";
  // With the 0.5 s above this outlasts the opening, so the third press finds an open menu and
  // quits.
  s.w.framesFor(1.0f);
  s.pressBack();
  EXPECT_TRUE(s.w.runtime.quitRequested());
}

TEST(BackKey, BackDuringTheCreditsWaitClosesThemForGood) {
  BackScene s;
  engine::GameObject* credits = s.w.world.createObject("Credits");
  s.options->creditsMenu = credits;
  s.optionsPanel->SetActive(true);
  s.options->StartCredits();
  // Pressed before the credits wait is over. The press is spent on the credits, which is why the
  // options panel is still up at the end.
  s.pressBack();
  EXPECT_FALSE(credits->activeSelf());
  s.w.framesFor(0.3f);
  EXPECT_FALSE(s.options->inCredits);
  EXPECT_TRUE(s.optionsPanel->activeSelf());
}

TEST(BackKey, ExitGameQuitsOnEveryPressAndStillDoesTheRest) {
  BackScene s;
  s.back->exitGame = true;
  s.put(Situation::OptionsAlone);
  s.pressBack();
  // Without exitGame the same situation expects no quit in the table above; the flag adds the quit
  // and leaves the closing of the panel in place.
  EXPECT_TRUE(s.w.runtime.quitRequested());
  EXPECT_FALSE(s.optionsPanel->activeSelf());
}

}  // namespace
