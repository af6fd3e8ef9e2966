#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/object/ref.h"
#include "engine/scene/game_object.h"
#include "engine/sound/audio_source.h"
#include "interaction/lorekit_interactable.h"

// A press stamps a copy of `objectToSpawn` where the page is pressed: at the point of the
// topmost collider under the pointer (any object's, not only this one's), at depth 0, with no
// parent, turned by a uniform random angle within +-`randomRotationValue` degrees. Each copy
// plays `sound` once as a one-shot on this object's own audio player, so earlier copies'
// sounds go on. A press over no collider, or without `objectToSpawn`, does nothing.
// Release, enter and exit do nothing.
class SpawnOnClick : public Brimwood::Lorekit::LorekitInteractable {
  ENGINE_CLASS(SpawnOnClick, Brimwood::Lorekit::LorekitInteractable)
 public:
  engine::Ref<engine::GameObject> objectToSpawn;
  float randomRotationValue = 0.0f;
  engine::Ref<engine::AudioClip> sound;
  engine::Ref<engine::AudioSource> source;

  void MouseDownAction(engine::Vector2 aPosition) override;

  static void DeclareFields(engine::FieldList<SpawnOnClick>& fields) {
    fields.stored<&SpawnOnClick::objectToSpawn>("objectToSpawn")
        .stored<&SpawnOnClick::randomRotationValue>("randomRotationValue")
        .stored<&SpawnOnClick::sound>("sound")
        .runtime<&SpawnOnClick::source>("source");
  }

 protected:
  void Start() override;
};
