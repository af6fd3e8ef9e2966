/*
 * Writes a clip's sampled values into an object and its descendants. `applyClipPose` goes through
 * the tracks one property at a time; `applyTracks` finds each track's target by path, and a lambda
 * samples the keys and sets the value. Transforms and active flags are set directly, while colours
 * and sprites are looked up by field name on each component of the target. Whatever cannot be
 * found is skipped and logged through `PoseWarnings`, so the rest of the pose still applies.
 */
#include "engine/animation/clip_pose.h"

#include <cstring>
#include <type_traits>

#include "engine/base/quoted.h"
#include "engine/log/log.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Animation sits beside render and ui in the layers, so it reaches their sprite fields by
// name through reflection. Every Ref<T> is one handle, whatever T is.
static_assert(std::is_trivially_copyable_v<Ref<Asset>> &&
              sizeof(Ref<Asset>) == sizeof(ObjectHandle));

// Returns whether the component took the sprite. A missing field, one that is not a stored
// reference, or one meant for another class of asset leaves the component unchanged.
bool setSpriteField(Component& component, const Ref<Asset>& sprite) {
  const FieldInfo* field = component.classInfo().findField("sprite");
  if (field == nullptr || field->mode != FieldMode::Stored || field->typeName != "reference")
    return false;
  // A reference hands out its object as its own type, so only an object of that type goes in.
  const Asset* asset = sprite.get();
  // A null sprite skips the class check, so a key without a sprite clears the field.
  if (asset != nullptr && field->referencedClass != nullptr &&
      !asset->isA(field->referencedClass()))
    return false;
  const ObjectHandle handle = sprite.handle();
  // The field's own Ref type is not known here, so its handle is overwritten as bytes; the
  // assertion above on size and copyability is what permits this.
  std::memcpy(field->address(instancePointer(component)), &handle, sizeof handle);
  return true;
}

template <class V, class Apply>
void applyTracks(const AnimationClip& clip, const std::vector<Track<V>>& tracks, GameObject& root,
                 PoseWarnings& warnings, Apply&& apply) {
  for (const Track<V>& track : tracks) {
    // Looked up again for each pose, so children added, renamed or removed between frames are
    // noticed.
    GameObject* target = findByRelativePath(root, track.path);
    if (target == nullptr) {
      if (warnings.firstTime(clip, "path", track.path))
        root.log().warning(std::string(root.name()) + ": the clip " + engine::quoted(clip.name()) +
                           " animates " + engine::quoted(track.path) + ", which it does not have");
      continue;
    }
    apply(*target, track);
  }
}

// The stored colour ("color") of a component that shows a sprite; null when it has none.
// Reached by name: the renderers sit beside this folder, not below it.
Rgba* colourField(Component& component) {
  const FieldInfo* field = component.classInfo().findField("color");
  // The type must be exactly Rgba, since the address is cast to it below without any further
  // check.
  if (field == nullptr || field->mode != FieldMode::Stored || field->type != typeid(Rgba))
    return nullptr;
  return static_cast<Rgba*>(field->address(instancePointer(component)));
}

// Calls `change` on the colour of each component of `target` that has one.
template <class Change>
void changeColours(const AnimationClip& clip, const std::string& path, GameObject& target,
                   PoseWarnings& warnings, Change&& change) {
  bool changed = false;
  for (const auto& component : target.components()) {
    if (Rgba* colour = colourField(*component)) {
      change(*colour);
      changed = true;
    }
  }
  // Reported only when no component had a colour; one match among several components is enough.
  if (!changed && warnings.firstTime(clip, "colour", path))
    target.log().warning(target.name() + ": the clip " + engine::quoted(clip.name()) +
                         " animates a colour, but no component of the object has one");
}

}  // namespace

// Clips are told apart by address alone, and the pointer is never followed. The same path missing
// in two clips is therefore reported for both.
bool PoseWarnings::firstTime(const AnimationClip& clip, std::string_view kind,
                             std::string_view place) {
  for (const Seen& seen : seen_) {
    if (seen.clip == &clip && seen.kind == kind && seen.place == place) return false;
  }
  seen_.push_back({&clip, std::string(kind), std::string(place)});
  return true;
}

// For "Arm/Hand" the first round finds Arm and leaves "Hand"; the second finds no slash, takes the
// whole rest as the name and empties the path. An empty path skips the loop and gives the root. A
// missing child ends the walk with null.
GameObject* findByRelativePath(GameObject& root, std::string_view path) {
  GameObject* object = &root;
  while (!path.empty() && object != nullptr) {
    const size_t slash = path.find('/');
    object = object->findChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return object;
}

void applyClipPose(const AnimationClip& clip, float time, GameObject& root,
                   PoseWarnings& warnings) {
  applyTracks(clip, clip.positionTracks, root, warnings, [&](GameObject& target, const auto& t) {
    target.transform().localPosition = sampleLinear(t.keys, time);
  });
  applyTracks(clip, clip.scaleTracks, root, warnings, [&](GameObject& target, const auto& t) {
    target.transform().localScale = sampleLinear(t.keys, time);
  });
  applyTracks(clip, clip.rotationTracks, root, warnings, [&](GameObject& target, const auto& t) {
    target.transform().localRotation = sampleLinear(t.keys, time);
  });
  applyTracks(clip, clip.colorTracks, root, warnings, [&](GameObject& target, const auto& t) {
    const Rgba sampled = sampleLinear(t.keys, time);
    changeColours(clip, t.path, target, warnings, [&](Rgba& colour) { colour = sampled; });
  });
  // Must follow the colour tracks, which write alpha as well: a colour with alpha 1 and an opacity
  // of 0.5 on the same object end at 0.5. Red, green and blue are kept.
  applyTracks(clip, clip.opacityTracks, root, warnings, [&](GameObject& target, const auto& t) {
    const float opacity = sampleLinear(t.keys, time);
    changeColours(clip, t.path, target, warnings, [&](Rgba& colour) { colour.a = opacity; });
  });
  applyTracks(clip, clip.spriteTracks, root, warnings, [&](GameObject& target, const auto& t) {
    const Ref<Asset>& sprite = sampleStepped(t.keys, time);
    bool set = false;
    // The setter is called before `|| set`, so every component that can show the sprite gets it,
    // not just the first.
    for (const auto& component : target.components())
      set = setSpriteField(*component, sprite) || set;
    if (!set && warnings.firstTime(clip, "sprite", t.path))
      target.log().warning(target.name() + ": the clip " + engine::quoted(clip.name()) +
                           " animates a sprite, but no component of the object shows one");
  });
  applyTracks(clip, clip.activeTracks, root, warnings, [&](GameObject& target, const auto& t) {
    const bool active = sampleStepped(t.keys, time);
    // Posing happens every frame, so SetActive is called only when the flag really changes.
    if (target.activeSelf() != active) target.SetActive(active);
  });
}

}  // namespace engine
