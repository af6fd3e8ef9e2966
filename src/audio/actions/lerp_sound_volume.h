#pragma once

#include "engine/routine/routine.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Fades the volume of `channelName` from where it stands to `finalValue` over `fadeTime`
// seconds, in a routine on the sequence that runs it; the sequence moves on at once. Each
// step sets the volume for the time elapsed so far; the first step whose elapsed time is past
// `fadeTime` sets exactly `finalValue` and ends. A fadeTime of 0 sets the final volume at
// the first step.
class LerpSoundVolume : public LorekitAction {
  ENGINE_CLASS(LerpSoundVolume, LorekitAction)
 public:
  std::string channelName;
  float fadeTime = 0.0f;
  float finalValue = 0.0f;
  // The channel's volume when the action ran.
  float startValue = 0.0f;

  void DoEnable(LorekitSequence& aParentSequence) override;
  // Reads the fields afresh at every step.
  engine::Routine LerpVolume();

  static void DeclareFields(engine::FieldList<LerpSoundVolume>& fields) {
    fields.stored<&LerpSoundVolume::channelName>("channelName")
        .stored<&LerpSoundVolume::fadeTime>("fadeTime")
        .stored<&LerpSoundVolume::finalValue>("finalValue")
        .stored<&LerpSoundVolume::startValue>("startValue");
  }
};

}  // namespace Brimwood::Lorekit
