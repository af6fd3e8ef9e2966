#pragma once

#include "lorekit/lorekit_event.h"
#include "lorekit/typed_references.h"

namespace Brimwood::Lorekit {

// Sets the target label's text to `value`, exactly as written (UTF-8). A dead target does
// nothing.
class SetTextUI : public LorekitAction {
  ENGINE_CLASS(SetTextUI, LorekitAction)
 public:
  LorekitText text;
  std::string value;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<SetTextUI>& fields) {
    fields.stored<&SetTextUI::text>("text").stored<&SetTextUI::value>("value");
  }
};

}  // namespace Brimwood::Lorekit
