#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Writes `message` to the log as information.
class TestDebugLog : public LorekitAction {
  ENGINE_CLASS(TestDebugLog, LorekitAction)
 public:
  std::string message;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<TestDebugLog>& fields) {
    fields.stored<&TestDebugLog::message>("message");
  }
};

}  // namespace Brimwood::Lorekit
