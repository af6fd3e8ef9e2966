/*
 * Drives the age gate by itself and then as the door to the options menu, along with the wait that
 * starts the credits. GateScene wires gate, options and panel together in a ShellWorld and hides
 * gate and panel. A test opens the gate, types digits, starts the check and steps frames past the
 * delay, then looks at the order of the callbacks or at the shared state the gate borrows: the
 * menu, the narration voice and page interaction. That state has to come back on every way out
 * that does not open the options.
 */
#include "shell/age_gate.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "shell/options_menu.h"
#include "shell/shell_fixture.h"

namespace {

using shell_test::ShellWorld;

// Given to the gate as its verifyDelay; tests step to just under it or well past it.
constexpr float kDelay = 0.5f;

// The gate and the options menu behind it, as the options button opens them.
struct GateScene {
  // Declared first because the members below create their objects in its world while they are
  // being initialised.
  ShellWorld w;
  engine::GameObject* gateObject = w.world.createObject("AgeGate");
  AgeGate* gate = gateObject->AddComponent<AgeGate>();
  engine::Text* display = w.world.createObject("InputYear")->AddComponent<engine::Text>();
  engine::GameObject* optionsObject = w.world.createObject("Options");
  OptionsMenu* options = optionsObject->AddComponent<OptionsMenu>();
  engine::GameObject* optionsPanel = w.world.createObject("OptionsPanel");
  std::vector<std::string> calls;

  GateScene() {
    gate->inputYear = display;
    gate->verifyDelay = kDelay;
    options->ageGate = gate;
    options->optionsMenu = optionsPanel;
    optionsPanel->SetActive(false);
    gateObject->SetActive(false);
    // The narration channel exists, so muting it is seen.
    Brimwood::Lorekit::LorekitSoundManager::GetInstance().PlaySound(nullptr, "voice", false, 1);
    // One frame lets the wired components start before a test acts on them.
    w.frame();
  }

  void type(const std::string& digits) {
    for (const char digit : digits) gate->AppendNumber(std::string(1, digit));
  }
  // Activate takes pass, fail and close in that order. Each action appends its name, so the vector
  // shows the order in which they ran.
  void openWithRecordedActions() {
    gate->Activate([this] { calls.push_back("pass"); }, [this] { calls.push_back("fail"); },
                   [this] { calls.push_back("close"); });
  }
};

TEST(AgeGate, TheCloseActionRunsFirstThenPassAtTheAgeOrFailBelowItAfterTheDelay) {
  struct Case {
    const char* typed;
    std::vector<std::string> calls;
  };
  // 18 is the lowest entry that passes. An empty entry is checked like a number below the age and
  // fails.
  const Case cases[] = {
      {"18", {"close", "pass"}}, {"99", {"close", "pass"}}, {"17", {"close", "fail"}},
      {"5", {"close", "fail"}},  {"", {"close", "fail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GateScene s;
    s.openWithRecordedActions();
    s.type(c.typed);
    s.gate->ActivateAgeCheck();
    // At 0.4 s of the 0.5 s delay nothing may have run; the four frames below have to cover the
    // remaining 0.1 s.
    s.w.framesFor(kDelay - 0.1f);
    EXPECT_TRUE(s.calls.empty()) << "still waiting";
    EXPECT_TRUE(s.gateObject->activeSelf());
    s.w.frames(4);
    EXPECT_EQ(s.calls, c.calls);
    EXPECT_FALSE(s.gateObject->activeSelf());
    EXPECT_FALSE(s.w.menu->enabled) << "left off for the pass or fail action's owner";
  }
}

TEST(AgeGate, AtMostTwoDigitsAndNoneDuringTheCheckAndOpeningClearsTheEntry) {
  GateScene s;
  s.openWithRecordedActions();
  // The third digit is dropped, not shifted in, so "123" leaves "12".
  s.type("123");
  EXPECT_EQ(s.display->text(), "12");
  s.gate->Deactivate();
  // Stale text put in by hand, so that opening the gate again has something to clear.
  s.display->setText("4");
  s.openWithRecordedActions();
  EXPECT_EQ(s.display->text(), "");
  s.type("1");
  s.gate->ActivateAgeCheck();
  // Were this digit accepted, the entry would become "18" and the check would pass instead of
  // fail.
  s.type("8");
  EXPECT_EQ(s.display->text(), "1");
  s.w.framesFor(kDelay + 0.1f);
  // The first "close" comes from the Deactivate above; the second comes from the check, just
  // before "fail" for an entry of 1.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"close", "close", "fail"}));
}

TEST(AgeGate, ACheckStillWaitingWhenTheGateClosesIsDropped) {
  GateScene s;
  s.openWithRecordedActions();
  s.type("40");
  s.gate->ActivateAgeCheck();
  s.w.frames(3);
  s.gate->Deactivate();
  // Twice the delay, so a check that survived the close would have added a second "close" and a
  // "pass" for 40.
  s.w.framesFor(kDelay * 2);
  EXPECT_EQ(s.calls, (std::vector<std::string>{"close"}));
  EXPECT_TRUE(s.w.menu->enabled) << "the close switched the menu back on";
}

TEST(AgeGate, TheOptionsGateGivesPageInteractionBackOnceOnClose) {
  GateScene s;
  Brimwood::Lorekit::LorekitInteractable::setCanInteract(false);
  s.gate->SetIsOptions();
  s.gate->Deactivate();
  EXPECT_TRUE(s.w.canInteract());
  // Interaction is blocked again by hand. The mark from SetIsOptions was used up by the first
  // close, so the second must leave this alone.
  Brimwood::Lorekit::LorekitInteractable::setCanInteract(false);
  s.gate->Deactivate();
  EXPECT_FALSE(s.w.canInteract());
}

TEST(OptionsBehindTheGate, APassShowsTheOptionsWithTheMenuOffAndVoiceMutedUntilTheyClose) {
  GateScene s;
  s.options->ActivateAgeGate();
  EXPECT_TRUE(s.gateObject->activeSelf());
  EXPECT_FALSE(s.w.menu->enabled);
  EXPECT_TRUE(s.w.voiceMuted());
  EXPECT_FALSE(s.w.canInteract());
  s.type("18");
  s.gate->ActivateAgeCheck();
  s.w.framesFor(kDelay + 0.1f);
  EXPECT_TRUE(s.optionsPanel->activeSelf());
  // The gate has closed, yet menu, voice and page stay held: they pass from the gate to the
  // options and are released by DisableOptionsMenu.
  EXPECT_FALSE(s.w.menu->enabled);
  EXPECT_TRUE(s.w.voiceMuted());
  EXPECT_FALSE(s.w.canInteract());
  EXPECT_EQ(s.w.valuesOf("age_gate", "result"), (std::vector<std::string>{"pass"}));

  s.options->DisableOptionsMenu();
  EXPECT_FALSE(s.optionsPanel->activeSelf());
  EXPECT_TRUE(s.w.menu->enabled);
  EXPECT_FALSE(s.w.voiceMuted());
  EXPECT_TRUE(s.w.canInteract());
}

TEST(OptionsBehindTheGate, EveryCloseWithoutAPassGivesBackTheVoiceTheMenuAndThePage) {
  enum class Way { FailedCheck, Closed, ClosedDuringTheCheck };
  for (const Way way : {Way::FailedCheck, Way::Closed, Way::ClosedDuringTheCheck}) {
    SCOPED_TRACE(static_cast<int>(way));
    GateScene s;
    s.options->ActivateAgeGate();
    s.type("17");
    // ClosedDuringTheCheck meets both conditions, so it starts the check and then closes the gate
    // before the delay is over.
    if (way != Way::Closed) s.gate->ActivateAgeCheck();
    if (way != Way::FailedCheck) s.gate->Deactivate();
    s.w.framesFor(kDelay + 0.1f);
    EXPECT_FALSE(s.optionsPanel->activeSelf());
    EXPECT_FALSE(s.gateObject->activeSelf());
    EXPECT_FALSE(s.w.voiceMuted());
    EXPECT_TRUE(s.w.menu->enabled);
    EXPECT_TRUE(s.w.canInteract());
    // A result is recorded by a check that ran to its end, so the two early closes leave none.
    EXPECT_EQ(s.w.valuesOf("age_gate", "result").size(), way == Way::FailedCheck ? 1u : 0u);
  }
}

TEST(OptionsMenu, TheTapThatStartsTheCreditsDoesNotEndThemTheNextReleaseDoes) {
  GateScene s;
  engine::GameObject* credits = s.w.world.createObject("Credits");
  s.options->creditsMenu = credits;
  s.options->StartCredits();
  // This release belongs to the tap that called StartCredits, so it falls within the starting wait
  // and must not end the credits.
  s.w.world.input().pointerUp = true;
  s.w.frame();
  EXPECT_TRUE(credits->activeSelf());
  // Long enough for the wait to finish; from then on a release ends the credits.
  s.w.framesFor(0.2f);
  EXPECT_TRUE(s.options->inCredits);
  s.w.world.input().pointerUp = true;
  s.w.frame();
  EXPECT_FALSE(credits->activeSelf());
  EXPECT_FALSE(s.options->inCredits);
}

TEST(OptionsMenu, CreditsStartedTwiceAndEndedBeforeEitherWaitIsOverStayEnded) {
  GateScene s;
  engine::GameObject* credits = s.w.world.createObject("Credits");
  s.options->creditsMenu = credits;
  s.options->optionsMenu.get()->SetActive(true);
  s.options->StartCredits();
  s.w.frame();
  s.options->StartCredits();
  s.w.frame();
  // Two starts are waiting here. Back has to cancel both, or the one left over would set inCredits
  // during the 0.3 s that follow.
  s.options->Back();
  s.w.framesFor(0.3f);
  EXPECT_FALSE(s.options->inCredits) << "no start is left to turn them on";
  s.options->StartCredits();
  s.w.world.input().pointerUp = true;
  s.w.frame();
  EXPECT_TRUE(credits->activeSelf()) << "the tap that starts them does not end them";
}

}  // namespace
