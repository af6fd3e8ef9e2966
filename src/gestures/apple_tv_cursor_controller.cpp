/*
 * Defines both cursor controller classes; their shared Start deactivates the cursor object if
 * there is one.
 */
#include "gestures/apple_tv_cursor_controller.h"

ENGINE_DEFINE_CLASS(AppleTVCursorController, "AppleTVCursorController")
ENGINE_DEFINE_CLASS(AppleTVDragAndDropController, "AppleTVDragAndDropController")

void AppleTVCursorController::Start() {
  if (engine::GameObject* cursor = cursorObject.get()) cursor->SetActive(false);
}
