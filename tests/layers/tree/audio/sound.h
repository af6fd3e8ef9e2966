#pragma once

#include "localization/localization.h"
#include "lorekit/actions/jump.h"
