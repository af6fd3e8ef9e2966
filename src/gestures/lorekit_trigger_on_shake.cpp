#include "gestures/lorekit_trigger_on_shake.h"

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "gestures/device_motion.h"
#include "gestures/trace_rounding.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitTriggerOnShake,
                    "Brimwood.Lorekit.LorekitTriggerOnShake")

namespace Brimwood::Lorekit {

void LorekitTriggerOnShake::Start() {
  actor = &actorOn(*gameObject());
}

void LorekitTriggerOnShake::Update() {
  const float strength = accelerationLength(world()->input().acceleration);
  if (!(strength > kShakeThreshold)) return;
  if (trace().enabled())
    trace().record("shake", {{"object", std::string(objectName())},
                             {"component", "LorekitTriggerOnShake"},
                             {"strength", traceRounded(strength)}});
  // The actor is this object's own; it goes only with the object, unless a script removed it.
  if (LorekitActor* own = actor.get()) own->TriggerString(trigger);
}

}  // namespace Brimwood::Lorekit
