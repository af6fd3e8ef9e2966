#pragma once

// Sends `trigger` to every controller in each frame in which the device's acceleration is
// longer than 1.5 (standard gravity): a shake that lasts several frames sends it in each.

#include <string>

#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "interaction/lorekit_actor.h"

namespace Brimwood::Lorekit {

class LorekitTriggerOnShake : public engine::Behaviour {
  ENGINE_CLASS(LorekitTriggerOnShake, engine::Behaviour)
 public:
  std::string trigger;
  engine::Ref<LorekitActor> actor;

  static void DeclareFields(engine::FieldList<LorekitTriggerOnShake>& fields) {
    fields.stored<&LorekitTriggerOnShake::trigger>("trigger")
        .runtime<&LorekitTriggerOnShake::actor>("actor");
  }

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Brimwood::Lorekit
