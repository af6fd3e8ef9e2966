#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Moves the script to `jumpTo`: at or past the end ends the sequence; a negative value
// goes on with the next event.
class Jump : public LorekitBranch {
  ENGINE_CLASS(Jump, LorekitBranch)
 public:
  int32_t jumpTo = 0;

  int32_t Evaluate() override { return jumpTo; }

  static void DeclareFields(engine::FieldList<Jump>& fields) {
    fields.stored<&Jump::jumpTo>("jumpTo");
  }
};

}  // namespace Brimwood::Lorekit
