#pragma once

#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace engine {

class GameObject;

// A view that shows part of a taller `content` object. `verticalPosition` runs from 1 (the
// top of the content shows) to 0 (its bottom): the content is moved up by
// (1 - verticalPosition) x `scrollHeight` reference pixels from where the scene placed it.
class ScrollView : public Behaviour {
  ENGINE_CLASS(ScrollView, Behaviour)
 public:
  Ref<GameObject> content;
  float scrollHeight = 0;
  float verticalPosition = 1;

  static void DeclareFields(FieldList<ScrollView>& fields) {
    fields.stored<&ScrollView::content>("content")
        .stored<&ScrollView::scrollHeight>("scrollHeight")
        .stored<&ScrollView::verticalPosition>("verticalPosition")
        .runtime<&ScrollView::placed_>("placed")
        .runtime<&ScrollView::baseY_>("baseY");
  }

 protected:
  void Update() override;

 private:
  bool placed_ = false;
  float baseY_ = 0;
};

}  // namespace engine
