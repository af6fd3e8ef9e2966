#pragma once

// Opens the publisher's more-apps web page for the build's store edition, behind the age
// gate. Page interaction is off while the gate is up and comes back however it closes.

#include "engine/object/ref.h"
#include "shell/age_gate.h"

class MoreApps;

class MoreAppsButton : public AgeRestrictedButton {
  ENGINE_CLASS(MoreAppsButton, AgeRestrictedButton)
 public:
  // Kept with the scene for the editor; nothing reads it.
  engine::Ref<MoreApps> moreApps;

  void ActivateAgeGate() override;
  void GoToAndroidMoreAppsWebsite();
  void EnableInteractables();

  static void DeclareFields(engine::FieldList<MoreAppsButton>& fields);
};
