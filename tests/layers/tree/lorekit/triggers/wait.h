#pragma once

#include "engine/scene/world.h"
#include "lorekit/actions/jump.h"
