#pragma once

// The data of a television edition's on-screen cursor: the cursor object, its sensitivities,
// the selectable objects and the swipes that lead from one to another. Scenes carry it so
// they load everywhere; on phones and tablets the only thing it does is hide the cursor
// object when it starts. Nothing reads the rest of the data here.

#include <vector>

#include "engine/base/vector_math.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

class AppleTVCursorController : public engine::Behaviour {
  ENGINE_CLASS(AppleTVCursorController, engine::Behaviour)
 public:
  // A swipe in `direction` selects `target`.
  struct SwipeConnection {
    using Record = SwipeConnection;
    static constexpr const char* RecordName = "SwipeConnection";
    engine::Vector2 direction;
    engine::Ref<engine::GameObject> target;

    SwipeConnection() = default;
    SwipeConnection(engine::Vector2 aDirection, engine::GameObject* aTarget)
        : direction(aDirection), target(aTarget) {}

    static void DeclareFields(engine::FieldList<SwipeConnection>& fields) {
      fields.stored<&SwipeConnection::direction>("direction")
          .stored<&SwipeConnection::target>("target");
    }
  };

  // An object the cursor can select, where the cursor sits on it, and its neighbours.
  struct Selectable {
    using Record = Selectable;
    static constexpr const char* RecordName = "Selectable";
    engine::Ref<engine::GameObject> selectableObject;
    engine::Ref<engine::GameObject> cursorPosition;
    engine::Ref<engine::GameObject> snapToPosition;
    std::vector<SwipeConnection> connections;

    Selectable() = default;
    Selectable(engine::GameObject* aSelectableObject, engine::GameObject* aCursorPosition)
        : selectableObject(aSelectableObject), cursorPosition(aCursorPosition) {}

    static void DeclareFields(engine::FieldList<Selectable>& fields) {
      fields.stored<&Selectable::selectableObject>("selectableObject")
          .stored<&Selectable::cursorPosition>("cursorPosition")
          .stored<&Selectable::snapToPosition>("snapToPosition")
          .stored<&Selectable::connections>("connections");
    }
  };

  engine::Ref<engine::GameObject> cursorObject;
  float mouseSensitivity = 0.002f;
  float tvSensitivity = 0.001f;

  static void DeclareFields(engine::FieldList<AppleTVCursorController>& fields) {
    fields.stored<&AppleTVCursorController::cursorObject>("cursorObject")
        .stored<&AppleTVCursorController::mouseSensitivity>("mouseSensitivity")
        .stored<&AppleTVCursorController::tvSensitivity>("tvSensitivity")
        .stored<&AppleTVCursorController::initialSelection>("initialSelection")
        .stored<&AppleTVCursorController::selectableObjects>("selectableObjects");
  }

 protected:
  void Start() override;

  engine::Ref<engine::GameObject> initialSelection;
  std::vector<Selectable> selectableObjects;
};

// The cursor controller of pages with drag and drop; the same data and start.
class AppleTVDragAndDropController : public AppleTVCursorController {
  ENGINE_CLASS(AppleTVDragAndDropController, AppleTVCursorController)
 public:
  static void DeclareFields(engine::FieldList<AppleTVDragAndDropController>&) {}
};
