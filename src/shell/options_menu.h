#pragma once

// The grown-ups' corner: credits, a feedback panel with the contact and social-media links,
// the privacy policy, the certification seal and the publisher's other apps. It opens only
// behind the age gate; while it is up, page interaction is off, the narration channel
// "voice" is muted and the navigation menu component is off. Every link opens an address in
// the system's browser or store app (see shell_settings.h for where the addresses come from).

#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/scroll_view.h"

class AgeGate;
class Menu;

class OptionsMenu : public engine::Behaviour {
  ENGINE_CLASS(OptionsMenu, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> optionsMenu;
  engine::Ref<engine::GameObject> creditsMenu;
  engine::Ref<engine::GameObject> feedbackMenu;
  engine::Ref<engine::GameObject> privacyPolicyMenu;
  engine::Ref<engine::GameObject> backgroundA;
  engine::Ref<engine::GameObject> backgroundB;
  engine::Ref<AgeGate> ageGate;
  engine::Ref<Menu> menu;
  engine::Ref<engine::ScrollView> privacyPolicyScroll;
  bool inCredits = false;

  void EnableOptionsMenu();
  void DisableOptionsMenu();
  void ActivateAgeGate();
  void KeepInTouch();
  void EnableFeedbackMenu();
  void DisableFeedbackMenu();
  void EnablePrivacyPolicy();
  void OnSealButtonPressed();
  void DisablePrivacyPolicy();
  void MoreApps();
  void StartCredits();
  engine::Routine WaitToEnableCredits();
  void EndCredits();
  void FaceBook();
  void EnableMenu(bool aState);
  void Back();

  static void DeclareFields(engine::FieldList<OptionsMenu>& fields);

 protected:
  void Update() override;

 private:
  engine::RoutineHandle creditsWait_;
};

// Ends the credits from an animation event or a button.
class FinishCredits : public engine::Behaviour {
  ENGINE_CLASS(FinishCredits, engine::Behaviour)
 public:
  engine::Ref<OptionsMenu> menu;

  void EndCredits();

  static void DeclareFields(engine::FieldList<FinishCredits>& fields) {
    fields.stored<&FinishCredits::menu>("menu").operation<&FinishCredits::EndCredits>("EndCredits");
  }
};

// Removes its own scene object, from an animation event or a button.
class ForceDestroy : public engine::Behaviour {
  ENGINE_CLASS(ForceDestroy, engine::Behaviour)
 public:
  void DestroyGameObject();

  static void DeclareFields(engine::FieldList<ForceDestroy>& fields) {
    fields.operation<&ForceDestroy::DestroyGameObject>("DestroyGameObject");
  }
};
