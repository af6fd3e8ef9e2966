#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "lorekit/sequence_fixture.h"
#include "lorekit/triggers/wait_for_string_or_seconds.h"

namespace {

using sequence_test::SequenceFixture;

class WaitForSecondsAtMostZero : public ::testing::TestWithParam<float> {};

TEST_P(WaitForSecondsAtMostZero, PassesInTheFrameItBecomesCurrent) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForSeconds", "secondsToWait": )" + std::to_string(GetParam()) +
               "}]");
  EXPECT_EQ(fx.stepUntilFinished(5), 1);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, WaitForSecondsAtMostZero, ::testing::Values(0.0f, -1.0f));

TEST(WaitForSeconds, OneSecondAtThirtyFramesPassesWhenSummedFrameTimesReachOne) {
  // The frame in which the summed 32-bit frame times first reach 1.0.
  int expectedFrames = 0;
  for (float sum = 0; sum < 1.0f; sum += sequence_test::kFrame) ++expectedFrames;

  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForSeconds", "secondsToWait": 1}])");
  for (int i = 1; i < expectedFrames; ++i) ASSERT_FALSE(fx.step()) << "frame " << i;
  EXPECT_TRUE(fx.step());
}

TEST(WaitForSeconds, TheFrameItBecomesCurrentInCountsWhole) {
  // The second wait starts counting in the frame the first one passes, so two waits of two
  // frames take three frames, not four.
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForSeconds", "secondsToWait": 0.5},
                   {"class": "WaitForSeconds", "secondsToWait": 0.5}])");
  EXPECT_EQ(fx.stepUntilFinished(10, 0.25f), 3);
}

TEST(WaitForNextFrame, LetsTheEventsBehindItRunOneFrameLater) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForNextFrame"}, {"class": "WaitForNextFrame"}])");
  EXPECT_EQ(fx.stepUntilFinished(10), 3);
}

TEST(WaitForNextFrame, WaitsAnewWhenAJumpBringsItBack) {
  SequenceFixture fx;
  engine::LogCapture log(fx.runtime.log());
  fx.startJson(R"([{"class": "WaitForNextFrame"},
                   {"class": "TestDebugLog", "message": "tick"},
                   {"class": "Jump", "jumpTo": 0}])");
  // The check right after the jump is a first check again: it fails, and the next frame's
  // passes. So the loop ticks once a frame from the second frame on.
  for (int i = 0; i < 6; ++i) fx.step();
  EXPECT_EQ(log.count(engine::LogLevel::Info, "tick"), 5u);
}

TEST(WaitForStringOrSeconds, TimesOutWithoutAMatchingValue) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForStringOrSeconds", "stringToWaitFor": "go",
                    "secondsToWait": 0.5}])");
  fx.step(0.25f);
  fx.send("something else");  // a value that does not match leaves the time running
  EXPECT_EQ(fx.stepUntilFinished(10, 0.25f), 1);
}

TEST(WaitForStringOrSeconds, PassingOnTheValueAddsNoTime) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  world.step(0.5f);
  Brimwood::Lorekit::WaitForStringOrSeconds trigger;
  trigger.runner =
      world.createObject("Sequence")->AddComponent<Brimwood::Lorekit::LorekitSequence>();
  trigger.stringToWaitFor = "go";
  trigger.secondsToWait = 10;
  ASSERT_FALSE(trigger.CheckConditions());
  EXPECT_FLOAT_EQ(trigger.elapsedTime, 0.5f);

  const std::string go = "go";
  trigger.ActivateTrigger(&go);
  EXPECT_TRUE(trigger.CheckConditions());
  EXPECT_FLOAT_EQ(trigger.elapsedTime, 0.5f);

  trigger.ResetConditions();
  EXPECT_EQ(trigger.elapsedTime, 0.0f);
  EXPECT_FALSE(trigger.CheckConditions()) << "the reset value must not match again";
}

}  // namespace
