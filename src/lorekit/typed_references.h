#pragma once

// Typed references to engine components, for the events that drive them.

#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

struct LorekitAnimator : LorekitEvent::LorekitObject<engine::Animator> {};
struct LorekitCamera : LorekitEvent::LorekitObject<engine::Camera> {};
struct LorekitCanvas : LorekitEvent::LorekitObject<engine::Canvas> {};
struct LorekitText : LorekitEvent::LorekitObject<engine::Text> {};

}  // namespace Brimwood::Lorekit
