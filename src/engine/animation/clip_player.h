#pragma once

#include <cstdint>

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_pose.h"
#include "engine/object/ref.h"
#include "engine/reflection/operation.h"
#include "engine/scene/game_object.h"

namespace engine {

// Plays one clip on one scene object. `advance` moves the playback on by a frame's time and
// then (in this order) calls the events it passed, in time order, and poses the object.
// An event fires once each time playback passes its time: the first advance after `play`
// passes time 0, the end of a clip passes its length, and a looping clip passes 0 again after
// each wrap. An advance that jumps over several events (or whole passes) fires them all, up
// to `kMaxPassesFiredPerAdvance` passes of a looping clip; the passes beyond those count
// (time and pass count move on by them) without firing, so that no length or speed can make
// an advance endless or slow.
class ClipPlayer {
 public:
  static constexpr uint32_t kMaxPassesFiredPerAdvance = 100;

  // Starts `clip` on `object` at time 0 and poses the object at once.
  void play(const AnimationClip& clip, GameObject& object);
  void stop();
  const AnimationClip* clip() const { return clip_.get(); }

  // Seconds into the clip, from 0 to its length. Setting it scrubs: the pose is applied at
  // once and no event fires.
  float time() const { return time_; }
  void setTime(float seconds);
  // How fast the clip plays; 0 holds the pose. Negative speeds count as 0.
  float speed() const { return speed_; }
  void setSpeed(float value) { speed_ = value; }
  // The clip's length in seconds (0 with no clip). Setting it chooses the speed at which one
  // pass of the clip lasts that many seconds.
  float length() const;
  void setLength(float seconds);
  // Passes played so far: 0.5 halfway through the first, 2.25 a quarter into the third.
  float normalizedTime() const;
  // A clip that does not loop has reached its end.
  bool finished() const { return finished_; }

  void advance(float deltaTime);

 private:
  // Fires the events in [from, to), or [from, to] when `throughEnd`. False when an event
  // started another clip or stopped this one, which ends the advance.
  bool fireEvents(const AnimationClip& clip, GameObject& object, float from, float to,
                  bool throughEnd);
  void fire(const AnimationClip& clip, GameObject& object, const ClipEvent& event);
  // Counts the whole passes in `remaining` seconds of a looping clip and returns what is left
  // of the last one. Wrapping by subtraction alone never ends once the step dwarfs the clip:
  // below the spacing of floats, taking a length off changes nothing.
  float skipWholePasses(float remaining, const AnimationClip& clip);

  Ref<AnimationClip> clip_;
  Ref<GameObject> object_;
  float time_ = 0;
  float speed_ = 1;
  uint32_t loops_ = 0;
  bool finished_ = false;
  uint64_t playCount_ = 0;  // tells an advance that an event replaced what it plays
  AnimationEvent call_;     // reused, so firing does not allocate once warmed up
  PoseWarnings warnings_;
};

}  // namespace engine
