/*
 * Recomputes the row every frame, so entries added or destroyed later need no call to this
 * component.
 */
#include "shell/more_apps_row.h"

#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(MoreAppsRow, "MoreAppsRow")

void MoreAppsRow::Update() {
  engine::GameObject* holder = gameObject();
  float x = 0;
  for (size_t i = 0; i < holder->childCount(); ++i) {
    engine::GameObject* entry = holder->child(i);
    // A dead child takes no slot: with spacing 250 and the middle of three dead, the others stand
    // at 0 and 250.
    if (!entry->isAlive()) continue;
    entry->transform().localPosition.x = x;
    x += spacing;
  }
}
