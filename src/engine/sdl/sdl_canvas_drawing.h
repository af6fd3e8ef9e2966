#pragma once

// Draws the canvases of a world over the scene, lowest sorting order first (equal orders in
// scene order). Within a canvas, images and texts draw in tree order, each where
// engine/ui/ui_layout.h places it: images at their sprite's pixel size times the placement's
// scale, texts in their box (or wrapped to the screen's width) at their font size; UI groups'
// alphas multiply the
// opacity. A canvas nested in another draws with its own order. Allocates nothing once its
// list has grown to the number of canvases.

#include <vector>

#include <SDL.h>

#include "engine/camera/letterbox.h"

namespace engine {

class Canvas;
class SdlDrawList;
class GameObject;
class SdlSpriteTextures;
class SdlTextTextures;
class World;

class SdlCanvasDrawing {
 public:
  // Records the canvases' copies into `list` (with its clip as it is).
  SdlCanvasDrawing(SdlDrawList& list, SdlSpriteTextures& sprites, SdlTextTextures& texts)
      : list_(list), sprites_(sprites), texts_(texts) {
    canvases_.reserve(16);
  }

  // Canvases lay out on the story's screen; `frame` puts that screen in the window.
  void draw(const World& world, const Letterbox& frame);

 private:
  void drawTree(const GameObject& object, const Letterbox& frame);

  SdlDrawList& list_;
  SdlSpriteTextures& sprites_;
  SdlTextTextures& texts_;
  std::vector<const Canvas*> canvases_;
};

}  // namespace engine
