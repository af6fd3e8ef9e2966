#pragma once

#include "engine/audio/mixer.h"
#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_sequence.h"
