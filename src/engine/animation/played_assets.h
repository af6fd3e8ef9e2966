#pragma once

#include "engine/animation/animator_controller.h"
#include "engine/reflection/field_codec.h"

namespace engine {

// The clips an animator's controller plays, and the sprites and sounds those clips name.
// Unloading unused assets follows only the references of scene components, not one asset's
// references to the next, so the animator reports these as its own.
struct PlayedAssets {
  const Ref<AnimatorController>* controller = nullptr;
};

template <>
struct FieldCodec<PlayedAssets> {
  static constexpr bool supported = true;
  static const char* typeName() { return "played assets"; }
  static void visit(const PlayedAssets& played, RefVisitor& visitor);
};

}  // namespace engine
