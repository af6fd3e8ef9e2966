#pragma once

// Typed references by which script events name the interaction components.

#include "interaction/lorekit_drag_receiver.h"
#include "interaction/lorekit_interactable.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

struct LorekitInteractableObject : LorekitEvent::LorekitObject<LorekitInteractable> {};

}  // namespace Brimwood::Lorekit

// The app's own reference, outside the framework's namespace.
struct LorekitDragReceiverObject
    : Brimwood::Lorekit::LorekitEvent::LorekitObject<Brimwood::Lorekit::LorekitDragReceiver> {};
