#include "interaction/lorekit_trigger_on_click.h"

#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitTriggerOnClick,
                    "Brimwood.Lorekit.LorekitTriggerOnClick")

namespace Brimwood::Lorekit {

void LorekitTriggerOnClick::Start() {
  myActor = &actorOn(*gameObject());
}

void LorekitTriggerOnClick::MouseUpAction(engine::Vector2) {
  // A forced release can come before Start (ForceMouseUp in the scene's first frame).
  if (!myActor) myActor = &actorOn(*gameObject());
  myActor->TriggerString(aValue);
}

}  // namespace Brimwood::Lorekit
