#pragma once

// Lays the more-apps entries out in a row: every frame, the n-th child of its object stands
// `spacing` reference pixels right of the one before, the first at the object's origin.
// Only the horizontal place is set; each entry keeps its own height and depth.

#include "engine/scene/component.h"

class MoreAppsRow : public engine::Behaviour {
  ENGINE_CLASS(MoreAppsRow, engine::Behaviour)
 public:
  float spacing = 250;

  static void DeclareFields(engine::FieldList<MoreAppsRow>& fields) {
    fields.stored<&MoreAppsRow::spacing>("spacing");
  }

 protected:
  void Update() override;
};
