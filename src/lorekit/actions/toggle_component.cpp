/*
 * Resolves the target object, looks up a component on it by class name and sets its enabled
 * switch, choosing the cast by the component's type. A dead target ends it silently.
 */
#include "lorekit/actions/toggle_component.h"

#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::ToggleComponent, "Brimwood.Lorekit.ToggleComponent")

namespace Brimwood::Lorekit {

void ToggleComponent::DoEnable(LorekitSequence&) {
  engine::GameObject* target = targetGameObject.GetData().get();
  if (target == nullptr) return;
  engine::Component* component = target->GetComponent(std::string_view(componentName));
  if (component != nullptr && component->isA<engine::BoxCollider>()) {
    static_cast<engine::BoxCollider*>(component)->setEnabled(value);
  } else if (component != nullptr && component->isA<engine::BoxCollider2D>()) {
    static_cast<engine::BoxCollider2D*>(component)->setEnabled(value);
  } else if (component != nullptr && component->isSwitchable()) {
    // static_cast checks nothing at run time, so this cast relies on isSwitchable() being true for
    // behaviours alone.
    static_cast<engine::Behaviour*>(component)->setEnabled(value);
  } else {
    engine::logWarning(componentName + " is not a behaviour and cannot be enabled or disabled");
  }
}

}  // namespace Brimwood::Lorekit
