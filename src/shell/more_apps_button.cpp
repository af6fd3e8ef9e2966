/*
 * Sends the player through the age gate to the publisher's more-apps web page. ActivateAgeGate
 * turns page interaction off and hands the gate three actions, each of which ends by turning it on
 * again. The address depends on the store edition the world reports.
 */
#include "shell/more_apps_button.h"

#include "interaction/lorekit_interactable.h"
#include "shell/more_apps.h"
#include "shell/platform.h"
#include "shell/shell_settings.h"

ENGINE_DEFINE_CLASS(MoreAppsButton, "MoreAppsButton")

using Brimwood::Lorekit::LorekitInteractable;

void MoreAppsButton::DeclareFields(engine::FieldList<MoreAppsButton>& fields) {
  fields.stored<&MoreAppsButton::moreApps>("moreApps")
      .operation<&MoreAppsButton::ActivateAgeGate>("ActivateAgeGate")
      .operation<&MoreAppsButton::GoToAndroidMoreAppsWebsite>("GoToAndroidMoreAppsWebsite")
      .operation<&MoreAppsButton::EnableInteractables>("EnableInteractables");
}

// GoToAndroidMoreAppsWebsite is the action for a pass; the other two outcomes just restore
// interaction through EnableInteractables.
void MoreAppsButton::ActivateAgeGate() {
  LorekitInteractable::setCanInteract(runtime(), false);
  if (AgeGate* gate = ageGate.get())
    gate->Activate(liveAction(*this, &MoreAppsButton::GoToAndroidMoreAppsWebsite),
                   liveAction(*this, &MoreAppsButton::EnableInteractables),
                   liveAction(*this, &MoreAppsButton::EnableInteractables));
}

void MoreAppsButton::GoToAndroidMoreAppsWebsite() {
  openLink(runtime(), "more apps",
           shell_settings::publisherPage(*world(), Platform::isAmazon(*world())
                                                       ? "/moreapps/amazon.html"
                                                       : "/moreapps/google.html"));
  // Runs whatever became of the link, so the page responds again on return.
  LorekitInteractable::setCanInteract(runtime(), true);
}

void MoreAppsButton::EnableInteractables() {
  LorekitInteractable::setCanInteract(runtime(), true);
}
