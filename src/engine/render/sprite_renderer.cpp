/*
 * Defines the sprite renderer's class; its methods are inline in the header.
 */
#include "engine/render/sprite_renderer.h"

ENGINE_DEFINE_CLASS(engine::SpriteRenderer, "engine.SpriteRenderer")
