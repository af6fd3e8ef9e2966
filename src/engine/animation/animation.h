#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {

// One clip of an Animation, with its own playback time and speed.
struct AnimationState {
  using Record = AnimationState;
  static constexpr const char* RecordName = "AnimationState";
  Ref<AnimationClip> clip;
  float time = 0;   // seconds into the clip
  float speed = 1;  // negative plays backwards
  bool playing = false;

  float length() const {
    const AnimationClip* c = clip.get();
    return c ? c->length : 0;
  }
  static void DeclareFields(FieldList<AnimationState>& fields) {
    fields.runtime<&AnimationState::clip>("clip")
        .runtime<&AnimationState::time>("time")
        .runtime<&AnimationState::speed>("speed")
        .runtime<&AnimationState::playing>("playing");
  }
};

// Plays its object's clips by name, one at a time, each with its own time and speed, which a
// component may set at any moment (scrubbing). A clip is named after its file:
// "Animations/open.anim.json" is "open".
//
// Each Update moves the playing clip's time by deltaTime x its speed and poses the object at
// that time. A looping clip wraps around either way; one that does not loop stops moving at
// its start or end and stays playing there. Clip events do not fire: the clips are posed at
// a time, not played through (an Animator plays clips with their events).
class Animation : public Behaviour {
  ENGINE_CLASS(Animation, Behaviour)
 public:
  std::vector<Ref<AnimationClip>> clips;

  // Plays the named clip from time 0 and stops (and rewinds) the one playing; a clip that is
  // already playing goes on from its time. An unknown name logs a warning and plays nothing.
  bool Play(std::string_view clipName);
  // The named clip's state; null for an unknown name.
  AnimationState* state(std::string_view clipName);
  bool IsPlaying(std::string_view clipName);
  // "open" for the clip of "open.anim.json" (or one named "open").
  static std::string_view clipNameOf(const AnimationClip& clip);

  static void DeclareFields(FieldList<Animation>& fields) {
    fields.stored<&Animation::clips>("clips").runtime<&Animation::states_>("states");
  }

 protected:
  void Update() override;

 private:
  void buildStates();

  std::vector<AnimationState> states_;  // one per live clip, built on first use
  ClipPlayer player_;                   // poses the playing clip
};

}  // namespace engine
