/*
 * Resolves the target reference when the event is enabled and sets the object's active state, or
 * logs a warning and changes nothing without one.
 */
#include "lorekit/actions/toggle_game_object.h"

#include "engine/log/log.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::ToggleGameObject, "Brimwood.Lorekit.ToggleGameObject")

namespace Brimwood::Lorekit {

void ToggleGameObject::DoEnable(LorekitSequence&) {
  engine::GameObject* target = targetGameObject.GetData().get();
  if (target == nullptr) {
    log().warning("targetGameObject on ToggleGameObject event is null");
    return;
  }
  target->SetActive(value);
}

}  // namespace Brimwood::Lorekit
