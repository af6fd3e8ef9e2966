#pragma once

// The typed references by which script events name the app shell's components.

#include "lorekit/lorekit_event.h"
#include "shell/change_scene.h"
#include "shell/menu.h"

struct LorekitMenu : Brimwood::Lorekit::LorekitEvent::LorekitObject<Menu> {};
struct LorekitChangeScene : Brimwood::Lorekit::LorekitEvent::LorekitObject<ChangeScene> {};
