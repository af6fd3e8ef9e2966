#pragma once

#include "engine/base/vector_math.h"

namespace engine {

class GameObject;
class World;

// The object under an input pixel (origin bottom-left): a UI object in front of everything
// (engine/ui/ui_layout.h), otherwise the main camera's ray through it,
// met by the topmost enabled 2-D box collider of an active object. Null when none is met.
// The world's pointer events use it (World::setPointerHitTest).
GameObject* objectUnderPointer(const World& world, Vector2 inputPixels);

}  // namespace engine
