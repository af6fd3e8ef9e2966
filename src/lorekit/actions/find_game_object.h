#pragma once

#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// Looks up the active scene object named `gameObjectName` and files it in the sequence's
// runtime table under `key`, for later events' Dictionary references. Inactive objects are
// not seen; when nothing is found nothing is filed. Filing under a key that is already in
// the table replaces the old entry, so a lookup reached again through a jump back sees the
// scene as it is now.
class FindGameObject : public LorekitAction {
  ENGINE_CLASS(FindGameObject, LorekitAction)
 public:
  std::string gameObjectName;
  std::string key;

  void DoEnable(LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<FindGameObject>& fields) {
    fields.stored<&FindGameObject::gameObjectName>("gameObjectName")
        .stored<&FindGameObject::key>("key");
  }
};

}  // namespace Brimwood::Lorekit
