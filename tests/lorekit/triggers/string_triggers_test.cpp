/*
 * Checks which input lets the string, click and any-value triggers pass, and that a used value is
 * not used twice. Most tests write a small JSON script, start it through SequenceFixture, send
 * values or set input state, and read the result of step(). Where the trigger is the last event, a
 * true result means that it passed, because nothing after it could hold the sequence. Values and
 * presses are set before the step that is meant to see them.
 */
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "lorekit/sequence_fixture.h"
#include "lorekit/triggers/wait_for_trigger.h"

namespace {

using sequence_test::SequenceFixture;

// The three triggers that wait for a string share how they keep and compare values.
const char* const kStringTriggers[] = {"WaitForString", "WaitForStringOrClick",
                                       "WaitForStringOrSeconds"};

struct ValueCase {
  // Becomes part of the generated test's name, so it must be unique in the table and consist of
  // letters, digits or underscores.
  const char* name;
  std::string awaited;
  // Sent in this order before the first step, so the trigger has to keep a value that arrives
  // before it is first checked.
  std::vector<std::string> sentBeforeCheck;
  bool passes;
};

// A new value overwrites the one before, whether or not that one matched: "go" then "other" leaves
// "other" and fails, while the reverse order passes. Having received nothing is a state of its own
// and never counts as a match.
const ValueCase kValueCases[] = {
    {"NothingReceived", "go", {}, false},
    {"Match", "go", {"go"}, true},
    {"CaseMatters", "go", {"Go"}, false},
    {"LaterValueReplacesMatch", "go", {"go", "other"}, false},
    {"LaterMatchReplacesValue", "go", {"other", "go"}, true},
    {"EmptyAwaitedWithNothingReceived", "", {}, false},
    {"EmptyAwaitedWithEmptyValue", "", {""}, true},
    {"EmptyAwaitedWithOtherValue", "", {"go"}, false},
};

class StringTriggerValues : public ::testing::TestWithParam<std::tuple<const char*, ValueCase>> {};

TEST_P(StringTriggerValues, PassOnlyOnTheLatestValueMatching) {
  const auto& [className, c] = GetParam();
  SequenceFixture fx;
  nlohmann::json event{{"class", className}, {"stringToWaitFor", c.awaited}};
  // A single step comes nowhere near 100 seconds, so a pass can only come from the value and not
  // from the timeout. The std::string makes this a comparison of text rather than of pointers.
  if (std::string(className) == "WaitForStringOrSeconds") event["secondsToWait"] = 100;
  fx.startJson(nlohmann::json::array({event}).dump());
  for (const std::string& value : c.sentBeforeCheck) fx.send(value);
  EXPECT_EQ(fx.step(), c.passes);
}

INSTANTIATE_TEST_SUITE_P(AllStringTriggers, StringTriggerValues,
                         ::testing::Combine(::testing::ValuesIn(kStringTriggers),
                                            ::testing::ValuesIn(kValueCases)),
                         [](const auto& info) {
                           // Yields names such as WaitForString_Match. The class name has to be
                           // included because the same eight cases run for each of the three
                           // triggers.
                           return std::string(std::get<0>(info.param)) + "_" +
                                  std::get<1>(info.param).name;
                         });

// Each trigger, passed once and reached again through a jump back, waits for a new value.
struct RearmCase {
  const char* trigger;
  // What is sent each round, and for the string triggers also what they wait for.
  const char* value;
};

class TriggersReachedAgain : public ::testing::TestWithParam<RearmCase> {};

TEST_P(TriggersReachedAgain, WaitForANewValue) {
  const RearmCase& c = GetParam();
  SequenceFixture fx;
  engine::LogCapture log(fx.runtime.log());
  nlohmann::json trigger{{"class", c.trigger}};
  // WaitForTrigger passes on any value, so it gets no string to wait for.
  if (std::string(c.trigger) != "WaitForTrigger") trigger["stringToWaitFor"] = c.value;
  if (std::string(c.trigger) == "WaitForStringOrSeconds") trigger["secondsToWait"] = 100;
  // Passing the trigger logs "passed" once and jumps back to the trigger at position 0, so the
  // number of log lines equals the number of passes.
  fx.startJson(nlohmann::json::array({trigger,
                                      {{"class", "TestDebugLog"}, {"message", "passed"}},
                                      {{"class", "Jump"}, {"jumpTo", 0}}})
                   .dump());
  fx.send(c.value);
  fx.step();
  // Nothing new was sent before this step. A value kept across the jump would let the trigger pass
  // again and push the count above 1.
  fx.step();
  EXPECT_EQ(log.count(engine::LogLevel::Info, "passed"), 1u);
  // The same text again must count as a new value: the trigger forgets what it consumed and does
  // not look for a change.
  fx.send(c.value);
  fx.step();
  EXPECT_EQ(log.count(engine::LogLevel::Info, "passed"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Library, TriggersReachedAgain,
                         ::testing::Values(RearmCase{"WaitForString", "go"},
                                           RearmCase{"WaitForStringOrClick", "go"},
                                           RearmCase{"WaitForStringOrSeconds", "go"},
                                           RearmCase{"WaitForTrigger", "NOTHING"}),
                         [](const auto& info) { return std::string(info.param.trigger); });

struct PointerCase {
  const char* name;
  // Sets up the input state for one frame. A plain function pointer is enough because the lambdas
  // in the table capture nothing.
  void (*press)(engine::Input&);
  bool passes;
};

class WaitForStringOrClickPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(WaitForStringOrClickPointer, PassesOnAPressThisFrame) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForStringOrClick", "stringToWaitFor": "go"}])");
  // No value is ever sent, so the pointer state alone decides. A press has to begin in this frame:
  // a button just down or a touch in phase Began passes, a held button or a moving touch does not.
  GetParam().press(fx.world.input());
  EXPECT_EQ(fx.step(), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WaitForStringOrClickPointer,
    ::testing::Values(PointerCase{"ButtonDown", [](engine::Input& in) { in.pointerDown = true; },
                                  true},
                      PointerCase{"FirstTouchBegan",
                                  [](engine::Input& in) {
                                    in.touches = {{0, {10, 10}, engine::Touch::Phase::Began}};
                                  },
                                  true},
                      PointerCase{"ButtonHeldFromEarlierFrame",
                                  [](engine::Input& in) { in.pointerHeld = true; }, false},
                      PointerCase{"TouchMoving",
                                  [](engine::Input& in) {
                                    in.touches = {{0, {10, 10}, engine::Touch::Phase::Moved}};
                                  },
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WaitForStringOrClick, ATapOfAnEarlierFrameDoesNotCarryOver) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForNextFrame"},
                   {"class": "WaitForStringOrClick", "stringToWaitFor": "go"}])");
  // Set once, for the first frame, in which WaitForNextFrame is still waiting. That event passes
  // in the second step and the click trigger is checked there for the first time, when the press
  // must no longer count.
  fx.world.input().pointerDown = true;
  ASSERT_FALSE(fx.step());
  EXPECT_FALSE(fx.step()) << "the click trigger became current after the tap";
}

class WaitForTriggerValues : public ::testing::TestWithParam<const char*> {};

TEST_P(WaitForTriggerValues, PassesOnAnyValue) {
  SequenceFixture fx;
  fx.startJson(R"([{"class": "WaitForTrigger"}])");
  // Shows that the trigger really waits before anything is sent; otherwise the pass below would
  // prove nothing about the value.
  ASSERT_FALSE(fx.step());
  fx.send(GetParam());
  EXPECT_TRUE(fx.step());
}

// "NOTHING" is in the list to show that it is treated like any other text and has no special
// meaning.
INSTANTIATE_TEST_SUITE_P(Values, WaitForTriggerValues, ::testing::Values("NOTHING", "", "tap"));

TEST(WaitForTrigger, AMissingValueLeavesItWaiting) {
  Brimwood::Lorekit::WaitForTrigger trigger;
  // A null pointer means that no value was handed over, which differs from receiving a string,
  // whatever its content. The trigger is called directly here, without a sequence around it.
  trigger.ActivateTrigger(nullptr);
  EXPECT_FALSE(trigger.CheckConditions());
}

}  // namespace
