#pragma once

#include <SDL.h>
#include <vector>
