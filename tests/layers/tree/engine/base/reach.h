#pragma once

// Includes written with ".." are judged by where they lead; the last one is fine.
#include "../../../outside.h"
#include "../../shell/menu.h"
#include "../base/color.h"
