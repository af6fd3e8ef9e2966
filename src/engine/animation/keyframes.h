#pragma once

// Keyframe tracks of animation clips, as records in story files, and how a track is sampled:
// numbers and vectors linearly between the keys around a time, sprites and active flags
// stepped (the last key at or before the time). Before the first key a track holds its first
// value, after the last key its last.

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector_math.h"
#include "engine/reflection/class_info.h"
#include "engine/resources/asset.h"

namespace engine {

template <class V>
struct Keyframe {
  using Record = Keyframe;
  float time = 0;  // seconds from the clip's start
  V value{};

  static void DeclareFields(FieldList<Keyframe>& fields) {
    fields.template stored<&Keyframe::time>("time").template stored<&Keyframe::value>("value");
  }
};

// The keys of one property of one object: the animated object itself ("") or a descendant
// by relative path ("Arm/Hand").
template <class V>
struct Track {
  using Record = Track;
  std::string path;
  std::vector<Keyframe<V>> keys;

  static void DeclareFields(FieldList<Track>& fields) {
    fields.template stored<&Track::path>("path").template stored<&Track::keys>("keys");
  }
  // Keys are sampled by searching in time order, so the file must give them in that order.
  static bool ValidateLoaded(const Track& track, LoadContext& context) {
    auto scope = context.at("keys");
    if (track.keys.empty()) return context.fail("a track needs at least one key");
    for (size_t i = 1; i < track.keys.size(); ++i) {
      if (track.keys[i].time < track.keys[i - 1].time) {
        auto keyScope = context.at(i);
        auto timeScope = context.at("time");
        return context.fail("keys must be in time order: " + std::to_string(track.keys[i].time) +
                            " comes after " + std::to_string(track.keys[i - 1].time));
      }
    }
    return true;
  }
};

inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vector3 lerp(Vector3 a, Vector3 b, float t) {
  return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
inline Rgba lerp(Rgba a, Rgba b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Index of the last key at or before `time`; 0 when every key is later.
template <class V>
size_t keyAtOrBefore(const std::vector<Keyframe<V>>& keys, float time) {
  size_t index = 0;
  while (index + 1 < keys.size() && keys[index + 1].time <= time) ++index;
  return index;
}

template <class V>
V sampleLinear(const std::vector<Keyframe<V>>& keys, float time) {
  const size_t i = keyAtOrBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  const Keyframe<V>& from = keys[i];
  const Keyframe<V>& to = keys[i + 1];
  return lerp(from.value, to.value, (time - from.time) / (to.time - from.time));
}

template <class V>
const V& sampleStepped(const std::vector<Keyframe<V>>& keys, float time) {
  return keys[keyAtOrBefore(keys, time)].value;
}

}  // namespace engine
