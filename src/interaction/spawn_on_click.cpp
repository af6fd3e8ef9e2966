/*
 * Turns a press into a 2-D physics query and, on a hit, into a new scene object. Start makes sure
 * there is an audio player, and MouseDownAction then casts the pointer's ray, makes the copy,
 * records it and plays the sound.
 */
#include "interaction/spawn_on_click.h"

#include <cmath>

#include "engine/camera/view_mapping.h"
#include "engine/physics/physics_2d.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

ENGINE_DEFINE_CLASS(SpawnOnClick, "SpawnOnClick")

void SpawnOnClick::Start() {
  source = gameObject()->GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
}

void SpawnOnClick::MouseDownAction(engine::Vector2 aPosition) {
  const engine::GameObject* original = objectToSpawn.get();
  engine::World* scene = world();
  if (original == nullptr || scene == nullptr) return;
  const engine::Ray ray = engine::screenPointToRay(*scene, aPosition);
  const auto hit =
      engine::raycast2D(*scene, {ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y});
  if (!hit) return;
  // The absolute value keeps the range's lower bound from exceeding the upper: -30 gives a limit
  // of 30 and a turn between -30 and 30.
  const float limit = std::abs(randomRotationValue);
  const float turn = scene->random().range(-limit, limit);
  engine::GameObject* copy =
      scene->instantiate(*original, {hit->point.x, hit->point.y, 0.0f}, turn);
  if (trace().enabled()) {
    // Three decimals for the trace only, so 1.23456 is recorded as 1.235; the copy keeps the full
    // value.
    auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1e3) / 1e3; };
    trace().record("spawn", {{"object", std::string(objectName())},
                             {"copy", copy->name()},
                             {"x", rounded(hit->point.x)},
                             {"y", rounded(hit->point.y)},
                             {"rotation", rounded(turn)}});
  }
  engine::AudioSource* player = source.get();
  if (player && sound) player->PlayOneShot(sound.get());
}
