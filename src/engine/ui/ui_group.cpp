/*
 * Defines the group's class; ui_layout reads its settings while walking up parents.
 */
#include "engine/ui/ui_group.h"

ENGINE_DEFINE_CLASS(engine::UIGroup, "engine.UIGroup")
