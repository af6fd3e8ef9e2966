/*
 * Declares a sequence action whose one stored field, the channel name, is all it needs, so a run
 * leaves nothing behind in it.
 */
#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Stops what `channel` plays, one-shots included.
class StopSound : public LorekitAction {
  ENGINE_CLASS(StopSound, LorekitAction)
 public:
  std::string channel;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<StopSound>& fields) {
    fields.stored<&StopSound::channel>("channel");
  }
};

}  // namespace Brimwood::Lorekit
