#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/game_object.h"

namespace engine {

// Problems an object's clips met while posing it, each logged once per clip.
class PoseWarnings {
 public:
  // True the first time for this clip, kind of problem and place; copies only then.
  bool firstTime(const AnimationClip& clip, std::string_view kind, std::string_view place);

 private:
  struct Seen {
    const AnimationClip* clip;
    std::string kind;
    std::string place;
  };
  std::vector<Seen> seen_;
};

// The descendant of `root` at a relative path ("" is root itself, "Arm/Hand" its child Arm's
// child Hand); null when there is none.
GameObject* findByRelativePath(GameObject& root, std::string_view path);

// Sets every property the clip animates on `root` and its descendants to its value at `time`.
void applyClipPose(const AnimationClip& clip, float time, GameObject& root, PoseWarnings& warnings);

}  // namespace engine
