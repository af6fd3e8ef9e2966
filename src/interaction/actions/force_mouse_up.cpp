/*
 * Passes the stored x and y to the target's release handler on enabling; z is not used.
 */
#include "interaction/actions/force_mouse_up.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::ForceMouseUp, "Brimwood.Lorekit.ForceMouseUp")

namespace Brimwood::Lorekit {

void ForceMouseUp::DoEnable(LorekitSequence&) {
  if (LorekitInteractable* interactable = target.GetData().get())
    interactable->MouseUpAction({mousePosition.x, mousePosition.y});
}

}  // namespace Brimwood::Lorekit
