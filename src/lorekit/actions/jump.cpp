/*
 * Registers a branch with the engine; its logic sits inline in the header.
 */
#include "lorekit/actions/jump.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::Jump, "Brimwood.Lorekit.Jump")
