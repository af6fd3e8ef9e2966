/*
 * Runs the options menu with its credits, feedback and privacy panels, and opens the publisher's
 * web links. ActivateAgeGate takes page interaction and the voice away and lets the gate decide: a
 * pass shows the options, any other end goes to DisableOptionsMenu, which gives both back and
 * turns the navigation menu on. Credits run on a short timer: StartCredits shows them,
 * WaitToEnableCredits arms inCredits, and from then on Update ends them at the next pointer
 * release. Back closes one layer at a time.
 */
#include "shell/options_menu.h"

#include "audio/lorekit_sound_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "interaction/lorekit_interactable.h"
#include "shell/age_gate.h"
#include "shell/menu.h"
#include "shell/platform.h"
#include "shell/shell_settings.h"

ENGINE_DEFINE_CLASS(OptionsMenu, "OptionsMenu")
ENGINE_DEFINE_CLASS(FinishCredits, "FinishCredits")
ENGINE_DEFINE_CLASS(ForceDestroy, "ForceDestroy")

namespace {

using Brimwood::Lorekit::LorekitInteractable;
using Brimwood::Lorekit::LorekitSoundManager;

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

// Looks at the object's own active flag, not at its parents; an empty reference counts as hidden.
bool shown(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* target = object.get();
  return target != nullptr && target->activeSelf();
}

// Covers the mouse and the first touch; the empty check must come first, since front() on an empty
// list is undefined. Later touches are not looked at.
bool pointerReleased(const engine::Input& input) {
  return input.pointerUp ||
         (!input.touches.empty() && input.touches.front().phase == engine::Touch::Phase::Ended);
}

}  // namespace

void OptionsMenu::DeclareFields(engine::FieldList<OptionsMenu>& fields) {
  fields.stored<&OptionsMenu::optionsMenu>("optionsMenu")
      .stored<&OptionsMenu::creditsMenu>("creditsMenu")
      .stored<&OptionsMenu::feedbackMenu>("feedbackMenu")
      .stored<&OptionsMenu::privacyPolicyMenu>("privacyPolicyMenu")
      .stored<&OptionsMenu::backgroundA>("backgroundA")
      .stored<&OptionsMenu::backgroundB>("backgroundB")
      .stored<&OptionsMenu::ageGate>("ageGate")
      .stored<&OptionsMenu::menu>("menu")
      .stored<&OptionsMenu::privacyPolicyScroll>("privacyPolicyScroll")
      .runtime<&OptionsMenu::inCredits>("inCredits")
      .operation<&OptionsMenu::EnableOptionsMenu>("EnableOptionsMenu")
      .operation<&OptionsMenu::DisableOptionsMenu>("DisableOptionsMenu")
      .operation<&OptionsMenu::ActivateAgeGate>("ActivateAgeGate")
      .operation<&OptionsMenu::KeepInTouch>("KeepInTouch")
      .operation<&OptionsMenu::EnableFeedbackMenu>("EnableFeedbackMenu")
      .operation<&OptionsMenu::DisableFeedbackMenu>("DisableFeedbackMenu")
      .operation<&OptionsMenu::EnablePrivacyPolicy>("EnablePrivacyPolicy")
      .operation<&OptionsMenu::OnSealButtonPressed>("OnSealButtonPressed")
      .operation<&OptionsMenu::DisablePrivacyPolicy>("DisablePrivacyPolicy")
      .operation<&OptionsMenu::MoreApps>("MoreApps")
      .operation<&OptionsMenu::StartCredits>("StartCredits")
      .operation<&OptionsMenu::EndCredits>("EndCredits")
      .operation<&OptionsMenu::FaceBook>("FaceBook")
      .operation<&OptionsMenu::EnableMenu>("EnableMenu")
      .operation<&OptionsMenu::Back>("Back");
}

void OptionsMenu::Update() {
  // inCredits, not the visible credits panel, is the test here, so a release during the first 0.1
  // seconds does not close the credits.
  if (inCredits && pointerReleased(world()->input())) EndCredits();
}

void OptionsMenu::EnableOptionsMenu() {
  LorekitInteractable::setCanInteract(false);
  show(optionsMenu, true);
}

// The one place that undoes an opening, used by the gate's refusals and by Back alike. Anything
// new that opening takes away has to be given back here.
void OptionsMenu::DisableOptionsMenu() {
  LorekitInteractable::setCanInteract(true);
  show(optionsMenu, false);
  EnableMenu(true);
  LorekitSoundManager::GetInstance().UnmuteChannel("voice");
}

void OptionsMenu::ActivateAgeGate() {
  LorekitInteractable::setCanInteract(false);
  if (AgeGate* gate = ageGate.get()) {
    // A gate that closes without a pass (a failed check, its close button, the back key)
    // gives back what opening it took: the voice, the menu, the page. A pass leads to the
    // options, whose Done gives them back.
    auto closedWithoutPass = [options = engine::Ref<OptionsMenu>(this),
                              closing = engine::Ref<AgeGate>(gate)] {
      const AgeGate* closed = closing.get();
      // While the gate reports that it is deciding, its closing is not treated as a refusal. A
      // gate that no longer exists is.
      if (closed != nullptr && closed->IsDeciding()) return;
      if (OptionsMenu* live = options.get()) live->DisableOptionsMenu();
    };
    gate->Activate(liveAction(*this, &OptionsMenu::EnableOptionsMenu),
                   liveAction(*this, &OptionsMenu::DisableOptionsMenu), closedWithoutPass);
  }
  LorekitSoundManager::GetInstance().MuteChannel("voice");
}

void OptionsMenu::KeepInTouch() {
  openLink("contact page", shell_settings::publisherPage("/contact-us"));
}

// The two backgrounds trade places with the panel: A goes with the plain options, B with feedback.
// DisableFeedbackMenu reverses all three.
void OptionsMenu::EnableFeedbackMenu() {
  show(feedbackMenu, true);
  show(backgroundA, false);
  show(backgroundB, true);
}

void OptionsMenu::DisableFeedbackMenu() {
  show(feedbackMenu, false);
  show(backgroundA, true);
  show(backgroundB, false);
}

void OptionsMenu::EnablePrivacyPolicy() {
  openLink("privacy policy", shell_settings::publisherPage("/privacy-policy/"));
}

void OptionsMenu::OnSealButtonPressed() {
  openLink("certification seal page", shell_settings::setting(shell_settings::kSealPageUrl));
}

void OptionsMenu::DisablePrivacyPolicy() {
  show(privacyPolicyMenu, false);
  show(backgroundA, true);
  show(backgroundB, false);
}

void OptionsMenu::MoreApps() {
  openLink("more apps",
           shell_settings::publisherPage(Platform::IsAmazon() ? "/moreapps/amazon.html"
                                                              : "/moreapps/google.html"));
}

void OptionsMenu::StartCredits() {
  show(creditsMenu, true);
  // A second tap restarts the wait: only the latest start may turn the credits on.
  StopRoutine(creditsWait_);
  creditsWait_ = StartRoutine(WaitToEnableCredits());
}

// Without the delay, the release of the tap that started the credits could end them in the same
// moment.
engine::Routine OptionsMenu::WaitToEnableCredits() {
  co_await engine::Seconds{0.1f};
  inCredits = true;
}

void OptionsMenu::EndCredits() {
  // Cleared first, so Update stops calling this on later releases. Calling it with no credits
  // running leaves them hidden.
  inCredits = false;
  show(creditsMenu, false);
  // A start still waiting would turn the ended credits on again.
  StopRoutine(creditsWait_);
  creditsWait_ = {};
}

void OptionsMenu::FaceBook() {
  openLink("social-media page", shell_settings::setting(shell_settings::kSocialPageUrl));
}

// Looks the menu up when the reference is not set and keeps what it finds for later calls; a scene
// without one is left as it is.
void OptionsMenu::EnableMenu(bool aState) {
  if (!menu) menu = world()->findFirstComponent<Menu>();
  if (Menu* found = menu.get()) found->setEnabled(aState);
}

// Checks the panels that lie over the options before the options themselves. With feedback open,
// the first call returns to the options and the second closes them and gives the page back.
void OptionsMenu::Back() {
  if (shown(feedbackMenu)) {
    DisableFeedbackMenu();
  } else if (shown(creditsMenu)) {
    EndCredits();
  } else if (shown(privacyPolicyMenu)) {
    DisablePrivacyPolicy();
  } else {
    DisableOptionsMenu();
  }
}

void FinishCredits::EndCredits() {
  // `menu` refers to an OptionsMenu here, not to the navigation Menu. Going through its EndCredits
  // also stops a wait that is still pending.
  if (OptionsMenu* options = menu.get()) options->EndCredits();
}

void ForceDestroy::DestroyGameObject() {
  // Takes this component's own object, so nothing may use the component's members after this call.
  world()->destroy(gameObject());
}
