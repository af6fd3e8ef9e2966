/*
 * Latches goodToGo on the first check; later checks pass until ResetConditions clears it.
 */
#include "lorekit/triggers/wait_for_next_frame.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::WaitForNextFrame, "Brimwood.Lorekit.WaitForNextFrame")

namespace Brimwood::Lorekit {

bool WaitForNextFrame::CheckConditions() {
  if (goodToGo) return true;
  goodToGo = true;
  return false;
}

}  // namespace Brimwood::Lorekit
