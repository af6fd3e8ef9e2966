#pragma once

#include "engine/sdl/sdl_window.h"
#include "lorekit/triggers/wait.h"
