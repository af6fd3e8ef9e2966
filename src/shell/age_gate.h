#pragma once

// The parental gate in front of everything that leaves the story: the grown-up types their
// age on a number pad and presses the check button; after `verifyDelay` seconds the gate
// closes and runs the caller's pass action (age at least PASSING_AGE) or fail action. The
// close action runs whenever the gate closes, before either. While the gate is up the
// navigation menu component is off, and a spoken help plays on the channel "voiceHelp".
//
// A check still waiting when the gate closes is dropped: the check runs on the gate's own
// object, which the close hides. An empty entry fails.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class Menu;

class AgeGate : public engine::Behaviour {
  ENGINE_CLASS(AgeGate, engine::Behaviour)
 public:
  using Action = std::function<void()>;

  static constexpr int32_t PASSING_AGE = 18;

  engine::Ref<engine::Text> inputYear;
  float verifyDelay = 0;
  engine::Ref<Menu> menu;
  engine::Ref<engine::AudioClip> helpAudio;
  Action passAction;
  Action failAction;
  Action closeAction;
  int32_t currentYear = 0;
  bool isCheckingAge = false;
  bool isOptionsButton = false;

  void OnlevelWasLoaded();
  void Activate(Action aPassAction, Action aFailAction, Action aCloseAction);
  void AppendNumber(const std::string& aNumber);
  engine::Routine CheckAge();
  void Deactivate();
  void EnableMenu(bool aState);
  void ActivateAgeCheck();
  void MuteVoice();
  void UnmuteVoice();
  void SetIsOptions();
  // True while a check that has just ended closes the gate: its pass or fail action follows.
  // A close action tells by it a close that a decision follows from one without.
  bool IsDeciding() const { return deciding_; }

  static void DeclareFields(engine::FieldList<AgeGate>& fields) {
    fields.stored<&AgeGate::inputYear>("inputYear")
        .stored<&AgeGate::verifyDelay>("verifyDelay")
        .stored<&AgeGate::menu>("menu")
        .stored<&AgeGate::helpAudio>("helpAudio")
        .runtime<&AgeGate::passAction>("passAction")
        .runtime<&AgeGate::failAction>("failAction")
        .runtime<&AgeGate::closeAction>("closeAction")
        .runtime<&AgeGate::currentYear>("currentYear")
        .runtime<&AgeGate::isCheckingAge>("isCheckingAge")
        .runtime<&AgeGate::isOptionsButton>("isOptionsButton")
        .operation<&AgeGate::OnlevelWasLoaded>("OnlevelWasLoaded")
        .operation<&AgeGate::AppendNumber>("AppendNumber")
        .operation<&AgeGate::Deactivate>("Deactivate")
        .operation<&AgeGate::EnableMenu>("EnableMenu")
        .operation<&AgeGate::ActivateAgeCheck>("ActivateAgeCheck")
        .operation<&AgeGate::MuteVoice>("MuteVoice")
        .operation<&AgeGate::UnmuteVoice>("UnmuteVoice")
        .operation<&AgeGate::SetIsOptions>("SetIsOptions");
  }

 private:
  bool deciding_ = false;
};

// The base of buttons whose click must go through the age gate: a subclass opens the gate
// with its own actions.
class AgeRestrictedButton : public engine::Behaviour {
  ENGINE_CLASS(AgeRestrictedButton, engine::Behaviour)
 public:
  engine::Ref<AgeGate> ageGate;

  virtual void ActivateAgeGate() = 0;

  static void DeclareFields(engine::FieldList<AgeRestrictedButton>& fields) {
    fields.stored<&AgeRestrictedButton::ageGate>("ageGate");
  }
};

// Runs `method` on `component` if it still lives when the action runs.
template <class C>
AgeGate::Action liveAction(C& component, void (C::*method)()) {
  return [target = engine::Ref<C>(&component), method] {
    if (C* live = target.get()) (live->*method)();
  };
}
