/*
 * Checks the pinch gesture by moving simulated fingers and stepping the world one frame at a time.
 * The first frame with two fingers fixes the starting distance, and later frames are measured
 * against it. A forced pinch takes the other path: it raises the value by time alone and ignores
 * the fingers until it is over. Finger positions have to be set before the frame that should see
 * them. Several tests also read the trace, where each start must be matched by an end.
 */
#include "gestures/pinch_gesture.h"

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "gestures/gesture_fixture.h"

namespace {

using engine::Vector2;
using gesture_test::GestureWorld;

// Two level fingers `spread` pixels apart.
std::vector<Vector2> pair(float spread) {
  // Both lie evenly about x = 500, so a spread of 300 puts them at 350 and 650.
  return {{500 - spread / 2, 300}, {500 + spread / 2, 300}};
}

// The menu's pinch: it starts after 20 pixels, one hundredth per pixel beyond.
PinchGesture* menuPinch(GestureWorld& w) {
  auto* pinch = w.world.createObject("UI")->AddComponent<PinchGesture>();
  pinch->checkDistance = 20;
  pinch->scaler = 1;
  return pinch;
}

struct PinchCase {
  const char* name;
  float checkDistance, scaler;
  // Pixels by which the pair moved together since its first frame, which began 300 apart; -20
  // means they ended 320 apart.
  float closedBy;  // negative: spread
  bool pinching;
  float value;
};

// The value is (closed by - threshold) x scaler / 100. Closing by 50 with threshold 10 and scaler
// 2.5 gives 40 x 2.5 / 100 = 1. The threshold is taken off in both directions, so a spread of 20
// starts at (-20 - 20) / 100 = -0.4, not at 0.
TEST(PinchGesture, StartsAtTheThresholdEitherWayAndFollowsTheChangeBeyondIt) {
  const PinchCase cases[] = {
      {"just short of the threshold", 20, 1, 19, false, 0},
      {"at the threshold", 20, 1, 20, true, 0},
      {"closed by 120", 20, 1, 120, true, 1},
      {"spread to the threshold", 20, 1, -20, true, -0.4f},
      {"spread just short", 20, 1, -19, false, 0},
      {"scaled", 10, 2.5f, 50, true, 1},
      {"scaled spread", 10, 2.5f, -30, true, -1},
  };
  for (const PinchCase& c : cases) {
    // A new world for each case, so no starting distance or running pinch carries over.
    GestureWorld w;
    auto* pinch = w.world.createObject("UI")->AddComponent<PinchGesture>();
    pinch->checkDistance = c.checkDistance;
    pinch->scaler = c.scaler;
    w.fingers(pair(300));
    w.frame();
    EXPECT_FALSE(pinch->IsPinching()) << c.name << ": the pair just began";
    w.fingers(pair(300 - c.closedBy));
    w.frame();
    EXPECT_EQ(pinch->IsPinching(), c.pinching) << c.name;
    EXPECT_NEAR(pinch->GetValue(), c.value, 1e-4) << c.name;
  }
}

TEST(PinchGesture, OnlyExactlyTwoFingersDownKeepAPinchGoing) {
  GestureWorld w;
  PinchGesture* pinch = menuPinch(w);
  w.fingers(pair(300));
  w.frame();
  w.fingers(pair(250));
  w.frame();
  EXPECT_NEAR(pinch->GetValue(), 0.3f, 1e-4);
  w.fingers(pair(290));
  w.frame();
  EXPECT_TRUE(pinch->IsPinching()) << "back under the threshold, still pinching";
  // Only 10 closer than at the start: (10 - 20) / 100 = -0.1. The threshold decides when a pinch
  // starts, not whether it goes on.
  EXPECT_NEAR(pinch->GetValue(), -0.1f, 1e-4);

  w.fingers({pair(250)[0], pair(250)[1], {10, 10}});
  w.frame();
  EXPECT_FALSE(pinch->IsPinching()) << "a third finger ends it";
  EXPECT_EQ(pinch->GetValue(), 0);

  // A new pair takes its own starting distance: 100 apart is no change from there.
  w.fingers(pair(100));
  w.frame();
  EXPECT_FALSE(pinch->IsPinching());
  // Measured from the old 300 the pair would be 200 closer and pinching at once.
  EXPECT_EQ(pinch->initialMag, 100);
  w.fingers(pair(60));
  w.frame();
  // Closed by 40 from the new start: (40 - 20) / 100 = 0.2.
  EXPECT_NEAR(pinch->GetValue(), 0.2f, 1e-4);

  // A finger in the frame it was lifted no longer counts.
  w.world.input().touches[1].phase = engine::Touch::Phase::Ended;
  w.frame();
  EXPECT_FALSE(pinch->IsPinching());
  EXPECT_EQ(pinch->GetValue(), 0);
  EXPECT_EQ(w.types(),
            (std::vector<std::string>{"pinch_start", "pinch_end", "pinch_start", "pinch_end"}));
}

TEST(PinchGesture, AForcedPinchRampsToThreeTenthsOverASecondIgnoringFingers) {
  GestureWorld w;
  PinchGesture* pinch = menuPinch(w);
  w.frame();
  pinch->ForcePinch();
  EXPECT_TRUE(pinch->IsPinching()) << "at once";
  EXPECT_TRUE(pinch->IsForcing());
  EXPECT_EQ(pinch->GetValue(), 0);

  // These fingers close by 200, far past the threshold, so the ramp values below would be wrong if
  // they were followed.
  w.fingers(pair(300));
  w.frame();
  w.fingers(pair(100));
  pinch->ForcePinch();  // ignored: does not start a second ramp
  // Frames of 1/8 s: in the k-th frame after the call the ramp stands at 0.3 x k/8.
  for (int k = 2; k <= 8; ++k) {
    // The count starts at 2 because the frame above, with the fingers 300 apart, was the first of
    // the ramp. The second stands at 0.075 and the eighth at the full 0.3, still forcing.
    w.frame();
    EXPECT_NEAR(pinch->GetValue(), 0.3f * 0.125f * k, 1e-5) << "frame " << k;
    EXPECT_TRUE(pinch->IsForcing());
  }
  w.fingers({});
  w.frame();
  EXPECT_FALSE(pinch->IsPinching());
  EXPECT_FALSE(pinch->IsForcing());
  // The frame that ends the ramp leaves the final value readable for one frame.
  EXPECT_NEAR(pinch->GetValue(), 0.3f, 1e-6);
  w.frame();
  EXPECT_EQ(pinch->GetValue(), 0) << "the next frame without two fingers clears it";
  EXPECT_EQ(w.types(), (std::vector<std::string>{"pinch_start", "pinch_end"}));
  for (const nlohmann::json& record : w.trace.records) EXPECT_EQ(record.at("forced"), true);
  EXPECT_EQ(w.trace.records[1].at("value"), 0.3);
}

TEST(PinchGesture, ForcingDoesNothingDuringARealPinchOrOnAnInactiveObject) {
  GestureWorld w;
  PinchGesture* pinch = menuPinch(w);
  w.fingers(pair(300));
  w.frame();
  w.fingers(pair(200));
  w.frame();
  pinch->ForcePinch();
  EXPECT_FALSE(pinch->IsForcing());
  w.frame();
  // Closed by 100: (100 - 20) / 100 = 0.8.
  EXPECT_NEAR(pinch->GetValue(), 0.8f, 1e-4) << "the fingers still drive it";

  // Lifting the fingers ends the real pinch first, so the inactive object is the one reason left
  // for the call to be refused.
  w.fingers({});
  w.frame();
  pinch->gameObject()->SetActive(false);
  pinch->ForcePinch();
  EXPECT_FALSE(pinch->IsForcing()) << "nothing runs the ramp on an inactive object";
  EXPECT_FALSE(pinch->IsPinching());
}

TEST(PinchGesture, DeactivatingTheObjectEndsAForcedPinchSoFingersWorkAgain) {
  GestureWorld w;
  PinchGesture* pinch = menuPinch(w);
  w.frame();
  pinch->ForcePinch();
  w.frame();
  pinch->gameObject()->SetActive(false);
  // No frame runs in between: switching the object off ends the pinch at once and writes its end
  // record.
  EXPECT_FALSE(pinch->IsForcing());
  EXPECT_FALSE(pinch->IsPinching());
  // Cut short one frame of 1/8 s into the rise: it ends at 0.3 x 1/8, not at 0.3.
  EXPECT_NEAR(pinch->GetValue(), 0.0375f, 1e-6);
  ASSERT_EQ(w.types(), (std::vector<std::string>{"pinch_start", "pinch_end"}));
  EXPECT_EQ(w.trace.records[1].at("forced"), true);
  EXPECT_EQ(w.trace.records[1].at("value"), 0.038) << "rounded to thousandths";
  pinch->gameObject()->SetActive(true);
  w.fingers(pair(300));
  w.frame();
  w.fingers(pair(200));
  w.frame();
  EXPECT_NEAR(pinch->GetValue(), 0.8f, 1e-4);
}

}  // namespace
