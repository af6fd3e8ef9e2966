/*
 * Defines the engine's class entry for Camera, named "engine.Camera".
 */
#include "engine/camera/camera.h"

ENGINE_DEFINE_CLASS(engine::Camera, "engine.Camera")
