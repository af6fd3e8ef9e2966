/*
 * Runs one age question from opening to answer. Activate stores the caller's actions and shows an
 * empty entry, AppendNumber fills it, and ActivateAgeCheck starts the routine that waits, judges
 * the entry and closes the gate through Deactivate. From the start of a check until the next
 * Activate, isCheckingAge locks the entry against further digits.
 */
#include "shell/age_gate.h"

#include <charconv>

#include "audio/lorekit_sound_manager.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "interaction/lorekit_interactable.h"
#include "shell/menu.h"

ENGINE_DEFINE_CLASS(AgeGate, "AgeGate")
ENGINE_DEFINE_CLASS(AgeRestrictedButton, "AgeRestrictedButton")

namespace {

using Brimwood::Lorekit::LorekitSoundManager;

// The typed age; -1 when the entry is empty or is no decimal number.
int32_t typedAge(const std::string& entry) {
  // from_chars leaves the -1 in place when it finds no number or the number overflows; the test of
  // `stop` also turns down a partial read such as "1a".
  int32_t age = -1;
  const char* end = entry.data() + entry.size();
  const auto [stop, fault] = std::from_chars(entry.data(), end, age);
  return fault == std::errc() && stop == end && !entry.empty() ? age : -1;
}

void run(const AgeGate::Action& action) {
  if (action) action();
}

}  // namespace

void AgeGate::OnlevelWasLoaded() {
  gameObject()->SetActive(false);
}

void AgeGate::Activate(Action aPassAction, Action aFailAction, Action aCloseAction) {
  EnableMenu(false);
  passAction = std::move(aPassAction);
  failAction = std::move(aFailAction);
  closeAction = std::move(aCloseAction);
  isCheckingAge = false;
  if (engine::Text* display = inputYear.get()) display->setText("");
  currentYear = world()->time().localYear;
  gameObject()->SetActive(true);
  if (engine::AudioClip* help = helpAudio.get())
    LorekitSoundManager::GetInstance().PlaySound(help, "voiceHelp", false, 1.0f);
}

void AgeGate::AppendNumber(const std::string& aNumber) {
  engine::Text* display = inputYear.get();
  // The length is tested before the append, so with one-digit keys the entry stops at two digits:
  // "4", then "42", and a third key is ignored.
  if (isCheckingAge || display == nullptr || display->text().size() > 1) return;
  display->setText(display->text() + aNumber);
}

void AgeGate::ActivateAgeCheck() {
  StartRoutine(CheckAge());
}

engine::Routine AgeGate::CheckAge() {
  isCheckingAge = true;
  co_await engine::Seconds{verifyDelay};
  // Read before Deactivate, which clears the entry. "18" passes, "17" fails, and an empty entry
  // becomes -1 and fails.
  const engine::Text* display = inputYear.get();
  const int32_t age = typedAge(display ? display->text() : std::string());
  // The close action runs inside Deactivate, so the flag is up for just that call. Deactivate also
  // hides the object this routine runs on, so no co_await may follow it: the routine would be
  // dropped before the pass or fail action.
  deciding_ = true;
  Deactivate();
  deciding_ = false;
  // Deactivate has just turned the menu on, so it is turned off again before the action runs.
  EnableMenu(false);
  const bool passed = age >= PASSING_AGE;
  if (engine::traceEnabled())
    engine::traceEvent("age_gate", {{"result", passed ? "pass" : "fail"}});
  run(passed ? passAction : failAction);
}

void AgeGate::Deactivate() {
  EnableMenu(true);
  if (engine::Text* display = inputYear.get()) display->setText("");
  // Interaction is given back only if SetIsOptions was called, and the mark is used up here so
  // that a later close does not repeat it.
  if (isOptionsButton) {
    Brimwood::Lorekit::LorekitInteractable::setCanInteract(true);
    isOptionsButton = false;
  }
  run(closeAction);
  gameObject()->SetActive(false);
}

void AgeGate::EnableMenu(bool aState) {
  // Looked up when first needed and then kept; if the world has no menu, the call does nothing.
  if (!menu) menu = world()->findFirstComponent<Menu>();
  if (Menu* found = menu.get()) found->setEnabled(aState);
}

void AgeGate::MuteVoice() {
  LorekitSoundManager::GetInstance().MuteChannel("voice");
}

void AgeGate::UnmuteVoice() {
  LorekitSoundManager::GetInstance().UnmuteChannel("voice");
}

void AgeGate::SetIsOptions() {
  isOptionsButton = true;
}
