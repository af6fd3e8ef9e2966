#pragma once

// Shows the loading text of phones and tablets and hides the television's, whatever the
// scene data says, when it starts.

#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class AppleTVLoadingText : public engine::Behaviour {
  ENGINE_CLASS(AppleTVLoadingText, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> normalLoading;
  engine::Ref<engine::GameObject> appleTVLoading;

  static void DeclareFields(engine::FieldList<AppleTVLoadingText>& fields) {
    fields.stored<&AppleTVLoadingText::normalLoading>("normalLoading")
        .stored<&AppleTVLoadingText::appleTVLoading>("appleTVLoading");
  }

 protected:
  void Start() override;
};
