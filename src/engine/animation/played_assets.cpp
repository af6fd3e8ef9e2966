/*
 * Finds what a controller can play by visiting the reflected fields of the controller asset first
 * and then those of the clip in each state, skipping states whose clip reference resolves to null.
 */
#include "engine/animation/played_assets.h"

namespace engine {
namespace {

void visitAssetFields(const Asset& asset, RefVisitor& visitor) {
  visitFieldsOf(asset.classInfo(), static_cast<const Object*>(&asset), visitor);
}

}  // namespace

void FieldCodec<PlayedAssets>::visit(const PlayedAssets& played, RefVisitor& visitor) {
  const AnimatorController* controller = played.controller ? played.controller->get() : nullptr;
  if (controller == nullptr) return;
  visitAssetFields(*controller, visitor);
  for (const AnimatorState& state : controller->states) {
    if (const AnimationClip* clip = state.clip.get()) visitAssetFields(*clip, visitor);
  }
}

}  // namespace engine
