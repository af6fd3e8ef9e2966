#include <gtest/gtest.h>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "shell/back_button_controller.h"
#include "shell/shell_fixture.h"

namespace {

// An open menu with its buttons live, the pointer resting on one of them (so the UI is hit
// tested every frame) and the back key's controller idle.
TEST(ShellSteadyState, AnOpenMenuUnderAStillPointerAllocatesNothingPerFrame) {
  engine::Sprite square;
  square.width = square.height = 100;
  shell_test::ShellWorld w;
  engine::GameObject* button = w.addPageButton("03_Bear");
  button->transform().localPosition = {300, 300, 0};
  button->AddComponent<engine::Image>()->setSprite(&square);
  w.world.createObject("Back")->AddComponent<BackButtonController>();
  w.frame();
  w.openByPinch();
  ASSERT_TRUE(w.menu->open);
  w.world.input().pointerPosition = {300, 300};
  ASSERT_EQ(engine::uiObjectAt(w.world, {300, 300}), button);
  w.frames(5);

  engine::test::AllocationCounter counter;
  w.frames(30);
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
