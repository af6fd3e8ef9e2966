#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Sets the priority of `channel` (0 most important, 256 least), making the channel if needed.
class SetAudioChannelPriority : public LorekitAction {
  ENGINE_CLASS(SetAudioChannelPriority, LorekitAction)
 public:
  std::string channel;
  int32_t priority = 0;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<SetAudioChannelPriority>& fields) {
    fields.stored<&SetAudioChannelPriority::channel>("channel")
        .stored<&SetAudioChannelPriority::priority>("priority");
  }
};

}  // namespace Brimwood::Lorekit
