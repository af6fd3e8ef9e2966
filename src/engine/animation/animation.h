#pragma once

#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_pose.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {

// Plays clips by name on its own scene object, one at a time, each pass under the control of
// the code that drives it: the time can be scrubbed and the speed may be negative, so a clip
// plays backwards. Menus and panels slide with it. A clip that does not loop stops playing
// when it reaches either end and holds that pose; a looping one wraps. It fires no events.
//
// A clip is named after its file: "Animations/menu_open.anim.json" is "menu_open".
class Animation : public Behaviour {
  ENGINE_CLASS(Animation, Behaviour)
 public:
  std::vector<Ref<AnimationClip>> clips;

  // Starts the named clip at time 0 with speed 1 and poses the object; any other clip stops.
  // False (and a warning) when no clip has that name.
  bool Play(std::string_view clipName);
  void Stop();
  // The named clip is the one played, moves (speed not 0) and has not reached its end.
  bool IsPlaying(std::string_view clipName) const;

  // The played clip's state. Reads give 0 and writes do nothing for a clip that is not the
  // one last played.
  float time(std::string_view clipName) const;
  void setTime(std::string_view clipName, float seconds);  // scrubs: poses at once
  float speed(std::string_view clipName) const;
  void setSpeed(std::string_view clipName, float value);
  float length(std::string_view clipName) const;

  static void DeclareFields(FieldList<Animation>& fields) {
    fields.stored<&Animation::clips>("clips")
        .runtime<&Animation::current_>("current")
        .runtime<&Animation::time_>("time")
        .runtime<&Animation::speed_>("speed")
        .runtime<&Animation::playing_>("playing");
  }

 protected:
  void Update() override;

 private:
  const AnimationClip* find(std::string_view clipName) const;
  const AnimationClip* playedNamed(std::string_view clipName) const;
  void pose();

  Ref<AnimationClip> current_;
  float time_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  PoseWarnings warnings_;
};

// A clip's name as Animation knows it: its asset name without a trailing ".anim".
std::string_view animationClipName(const AnimationClip& clip);

}  // namespace engine
