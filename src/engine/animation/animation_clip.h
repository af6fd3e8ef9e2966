#pragma once

#include <string>
#include <vector>

#include "engine/animation/keyframes.h"
#include "engine/resources/asset.h"

namespace engine {

// A call an animation clip makes at a time of its playback: the operation `functionName` on
// the components of the animated object, with the parameters it takes.
struct ClipEvent {
  using Record = ClipEvent;
  static constexpr const char* RecordName = "AnimationEvent";
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;
  Ref<Asset> objectReferenceParameter;  // an asset, by story path

  static void DeclareFields(FieldList<ClipEvent>& fields) {
    fields.stored<&ClipEvent::time>("time")
        .stored<&ClipEvent::functionName>("functionName")
        .stored<&ClipEvent::stringParameter>("stringParameter")
        .stored<&ClipEvent::floatParameter>("floatParameter")
        .stored<&ClipEvent::intParameter>("intParameter")
        .stored<&ClipEvent::objectReferenceParameter>("objectReferenceParameter");
  }
};

// An animation as a story file (`Animations/<name>.anim.json`, see docs/animation.md): keyframe
// tracks of the animated object and its descendants, and events, over `length` seconds.
class AnimationClip : public DataAsset {
  ENGINE_CLASS(AnimationClip, DataAsset)
 public:
  // The lengths a story file may give: from the shortest frame step the player runs at (a
  // thousandth of a second) to an hour, where float times still step by a quarter of a
  // millisecond.
  static constexpr float kMinLength = 0.001f;
  static constexpr float kMaxLength = 3600;
  float length = 1;
  bool loop = false;
  std::vector<Track<Vector3>> positionTracks;  // local position
  std::vector<Track<Vector3>> scaleTracks;     // local scale
  std::vector<Track<float>> rotationTracks;    // local rotation, degrees
  std::vector<Track<Rgba>> colorTracks;
  std::vector<Track<float>> opacityTracks;
  std::vector<Track<Ref<Asset>>> spriteTracks;  // sprite assets by path, stepped
  std::vector<Track<bool>> activeTracks;        // the target's own active flag, stepped
  std::vector<ClipEvent> events;                // in time order

  static void DeclareFields(FieldList<AnimationClip>& fields) {
    fields.stored<&AnimationClip::length>("length")
        .stored<&AnimationClip::loop>("loop")
        .stored<&AnimationClip::positionTracks>("positionTracks")
        .stored<&AnimationClip::scaleTracks>("scaleTracks")
        .stored<&AnimationClip::rotationTracks>("rotationTracks")
        .stored<&AnimationClip::colorTracks>("colorTracks")
        .stored<&AnimationClip::opacityTracks>("opacityTracks")
        .stored<&AnimationClip::spriteTracks>("spriteTracks")
        .stored<&AnimationClip::activeTracks>("activeTracks")
        .stored<&AnimationClip::events>("events");
  }
  static bool ValidateLoaded(const AnimationClip& clip, LoadContext& context);
  static constexpr bool ValidatesPartlyLoaded = true;
};

}  // namespace engine
