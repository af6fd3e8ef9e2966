#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Asks the chunk loop on `channel` to end after its current pass; the clip then plays on to
// its end.
class StopLoopingSound : public LorekitAction {
  ENGINE_CLASS(StopLoopingSound, LorekitAction)
 public:
  std::string channel;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<StopLoopingSound>& fields) {
    fields.stored<&StopLoopingSound::channel>("channel");
  }
};

}  // namespace Brimwood::Lorekit
