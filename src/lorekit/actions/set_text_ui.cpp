/*
 * Writes a stored string into a label that is looked up afresh on each run.
 */
#include "lorekit/actions/set_text_ui.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::SetTextUI, "Brimwood.Lorekit.SetTextUI")

namespace Brimwood::Lorekit {

void SetTextUI::DoEnable(LorekitSequence&) {
  if (engine::Text* label = text.GetData().get()) label->setText(value);
}

}  // namespace Brimwood::Lorekit
