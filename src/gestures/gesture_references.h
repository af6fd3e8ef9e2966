#pragma once

// The app's typed references by which script events name the tracking and television
// components.

#include "gestures/apple_tv_cursor_controller.h"
#include "gestures/gyroscope_tracking.h"
#include "lorekit/lorekit_event.h"

struct LorekitGyroscopeTracking
    : Brimwood::Lorekit::LorekitEvent::LorekitObject<GyroscopeTracking> {};
struct LorekitAppleTVCursorController
    : Brimwood::Lorekit::LorekitEvent::LorekitObject<AppleTVCursorController> {};
struct LorekitAppleTVDragAndDropController
    : Brimwood::Lorekit::LorekitEvent::LorekitObject<AppleTVDragAndDropController> {};
