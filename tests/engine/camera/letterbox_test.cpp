/*
 * Checks how a story of fixed size is scaled and centred in a window, and how window pixels map to
 * the story's input pixels and back. Window rows count from the top, input rows from the bottom.
 */
#include "engine/camera/letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::Letterbox;
using engine::Vector2;

TEST(Letterbox, FitsTheStoryWholeAndCentredWithBarsOnTheSidesLeftOver) {
  struct Case {
    const char* what;
    Vector2 story, window;
    float scale, offsetX, offsetY;
  };
  // The smaller ratio wins: for 2400 x 1080 that is 1080 / 768 = 1.40625, so the story is 1440
  // wide and (2400 - 1440) / 2 = 480 is left on each side.
  const Case cases[] = {
      {"same size", {1024, 768}, {1024, 768}, 1, 0, 0},
      {"wider window: bars left and right", {1024, 768}, {2400, 1080}, 1080.0f / 768, 480, 0},
      {"taller window: bars above and below", {1024, 768}, {1024, 1024}, 1, 0, 128},
      {"smaller window", {1024, 768}, {512, 600}, 0.5f, 0, 108},
      {"an empty window draws at scale 1", {1024, 768}, {0, 0}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Letterbox box = Letterbox::fit(c.story, c.window);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
  }
}

TEST(Letterbox, WindowPixelsBecomeStoryInputPixelsKeptOnTheScreen) {
  // A 100 x 50 story in a 300 x 100 window: scale 2, bars 50 pixels wide.
  const Letterbox box = Letterbox::fit({100, 50}, {300, 100});
  EXPECT_EQ(box.windowToInput({50, 0}), (Vector2{0, 49}));     // top-left of the story
  EXPECT_EQ(box.windowToInput({150, 50}), (Vector2{50, 24}));  // its middle
  // (249 - 50) / 2 = 99.5 becomes column 99, and row 99 / 2 = 49.5 becomes 49 from the top, so 0
  // from the bottom.
  EXPECT_EQ(box.windowToInput({249, 99}), (Vector2{99, 0}));   // bottom-right
  EXPECT_EQ(box.windowToInput({10, 50}), (Vector2{0, 24}));    // on the left bar
  EXPECT_EQ(box.windowToInput({299, -5}), (Vector2{99, 49}));  // past the top-right corner
  EXPECT_EQ(box.toWindow({50, 25}), (Vector2{150, 50}));
}

}  // namespace
