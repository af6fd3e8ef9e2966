/*
 * Defines the class of the sprite widget under the name "engine.Image".
 */
#include "engine/ui/image.h"

ENGINE_DEFINE_CLASS(engine::Image, "engine.Image")
