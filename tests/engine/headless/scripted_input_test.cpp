/*
 * Checks scripted input from the JSON file to what each frame sees. The first tests load broken or
 * unsuitable files and compare the full error text. TimelinePlay writes a timeline, loads it and
 * plays it into a world at ten frames a second, keeping a copy of every frame's input to compare
 * with a table. TriggerTimeline skips the file and builds its steps in code, to check when and in
 * which order they are sent. In both fixtures frame n falls at n tenths of a second when play
 * starts on a new world.
 */
#include "engine/headless/scripted_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/scene/transform.h"
#include "story/fifo_guard.h"
#include "story/temp_story.h"

namespace {

using engine::InputStep;
using engine::Touch;
using engine::Vector2;

// The errors leave out the file name, which differs with each temporary folder; the test puts it
// in front of each line.
struct BrokenTimeline {
  const char* name;
  std::string json;
  std::vector<std::string> errors;  // each a whole line of the report
};

TEST(InputTimelineFile, EachProblemIsReportedWithTheFileAndItsPointer) {
  // The part before the colon is a JSON pointer, so /0/drag/seconds is the seconds of the drag in
  // the first step. Loading goes on after an error: a pinch without its spreads gives two lines,
  // and in the list of three steps the second and third are both reported. The 300 nested lists
  // exceed the limit of 256 and give a message without a pointer.
  const BrokenTimeline cases[] = {
      {"negative drag time",
       R"([{"time": 1, "drag": {"from": [0, 0], "to": [1, 1], "seconds": -1}}])",
       {"/0/drag/seconds: a drag cannot take less than 0 seconds"}},
      {"drag without its end",
       R"([{"time": 1, "drag": {"from": [0, 0], "seconds": 1}}])",
       {"/0/drag: a drag needs \"to\""}},
      {"drag not an object",
       R"([{"time": 1, "drag": [0, 0]}])",
       {"/0/drag: expected {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}"}},
      {"unknown drag key",
       R"([{"time": 1, "drag": {"from": [0, 0], "to": [1, 1], "seconds": 1, "speed": 2}}])",
       {"/0/drag/speed: unknown key \"speed\""}},
      {"two actions",
       R"([{"time": 1, "down": [0, 0], "up": [1, 1]}])",
       {"/0: a step does exactly one of \"tap\", \"trigger\", \"back\", \"down\", \"move\", "
        "\"up\", \"drag\", \"touches\", \"pinch\", \"acceleration\", \"shake\", \"tilt\", "
        "\"orientation\""}},
      {"shake without its time",
       R"([{"time": 1, "shake": {"strength": 2}}])",
       {"/0/shake: a shake needs \"seconds\""}},
      {"unknown orientation",
       R"([{"time": 1, "orientation": "sideways"}])",
       {"/0/orientation: an orientation is \"landscape-left\", \"landscape-right\", "
        "\"portrait\" or \"portrait-upside-down\", not \"sideways\""}},
      {"tilt in units",
       R"([{"time": 1, "tilt": [1, 0, 0], "units": "world"}])",
       {"/0/units: only steps with positions take units"}},
      {"pinch without its spreads",
       R"([{"time": 1, "pinch": {"center": [0, 0], "seconds": 1}}])",
       {"/0/pinch: a pinch needs \"from\"", "/0/pinch: a pinch needs \"to\""}},
      {"pinch with a negative spread or time",
       R"([{"time": 1, "pinch": {"center": [0, 0], "from": -1, "to": 5, "seconds": -2}}])",
       {"/0/pinch/from: a finger distance cannot be less than 0",
        "/0/pinch/seconds: a pinch cannot take less than 0 seconds"}},
      {"pinch not an object",
       R"([{"time": 1, "pinch": 3}])",
       {"/0/pinch: expected {\"center\": [x, y], \"from\": d, \"to\": d, \"seconds\": s}"}},
      {"unknown units",
       R"([{"time": 1, "move": [0, 0], "units": "inches"}])",
       {"/0/units: units are \"pixels\" or \"world\", not \"inches\""}},
      {"units without positions",
       R"([{"time": 1, "back": true, "units": "world"}])",
       {"/0/units: only steps with positions take units"}},
      {"back false", R"([{"time": 1, "back": false}])", {"/0/back: \"back\" must be true"}},
      {"back not a boolean", R"([{"time": 1, "back": 1}])", {"/0/back: \"back\" must be true"}},
      {"no time", R"([{"down": [0, 0]}])", {"/0: a step needs a \"time\" or a \"frame\""}},
      {"every broken step at once",
       R"([{"time": 1, "tap": [0, 0]}, {"time": 2, "touches": [[0, 0], "x"]},
           {"frame": 0, "up": [0, 0]}])",
       {"/1/touches/1: expected a list of numbers, got a string", "/2/frame: frames count from 1"}},
      {"lists nested too deep",
       std::string(300, '[') + std::string(300, ']'),
       {"the JSON nests deeper than 256 levels"}},
  };
  for (const BrokenTimeline& c : cases) {
    story_test::TempDir dir("timeline");
    const std::string file = dir.write("input.json", c.json).string();
    const auto loaded = engine::loadInputTimeline(file);
    ASSERT_FALSE(loaded) << c.name;
    std::string expected;
    // Joins the lines with newlines between them and none at the end, since the message is
    // compared as a whole.
    for (const std::string& line : c.errors)
      expected += (expected.empty() ? "" : "\n") + file + ": " + line;
    EXPECT_EQ(loaded.error().message, expected) << c.name;
  }
}

// The timeline is no story file but is read with the same care: only a regular file of at
// most 1 MiB, and never by waiting on a FIFO.
TEST(InputTimeline, OnlyARegularFileWithinTheLimitIsRead) {
  story_test::TempDir dir("timeline-file");
  const std::string folder = dir.folder("folder.json").string();
  const std::string fifo = dir.fifo("fifo.json").string();
  // One byte over the limit, the smallest size that has to be refused.
  const std::string large = dir.sparse("large.json", 1024 * 1024 + 1).string();
  const std::pair<std::string, std::string> cases[] = {
      {folder, folder + ": not a regular file (it is a folder)"},
      {fifo, fifo + ": not a regular file"},
      {large, large + ": larger than the limit of 1 MiB for an input timeline"},
  };
  for (const auto& [file, error] : cases) {
    bool blocked = false;
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a loader
    // that opened it the plain way would hang the test.
    const auto loaded =
        story_test::callUnblocked([&] { return engine::loadInputTimeline(file); }, {fifo}, blocked);
    EXPECT_FALSE(blocked) << file;
    ASSERT_FALSE(loaded) << file;
    EXPECT_EQ(loaded.error().message, error);
  }
}

// Plays a timeline into a bare world at 10 frames a second, and keeps the input each frame
// saw (before the frame cleared its down and up flags).
class TimelinePlay : public ::testing::Test {
 protected:
  // Each call counts its frames from 1 again and adds to seen, but the world and its time carry on
  // from the call before. A second call should therefore use frame numbers rather than times, and
  // clear seen if it indexes from the start.
  void play(const std::string& json, int frames) {
    const auto steps = engine::loadInputTimeline(dir.write("input.json", json).string());
    // A failed assertion leaves only this helper. The calling test goes on, with seen still empty
    // if this was the first call.
    ASSERT_TRUE(steps) << steps.error().message;
    engine::ScriptedInput input(steps.value(), nullptr);
    for (int i = 1; i <= frames; ++i) {
      world.beginFrame(0.1f);
      input.beforeFrame(world, static_cast<uint64_t>(i), world.time().time);
      // The copy has to come after the steps have acted and before runFrame clears the flags.
      seen.push_back(world.input());
      world.runFrame();
    }
  }
  story_test::TempDir dir{"timeline-play"};
  engine::World world;
  std::vector<engine::Input> seen;  // seen[0] is frame 1
};

struct PointerAt {
  Vector2 position;
  bool held, down, up;
};

// The sizes are checked first because the loop indexes both lists. Positions get a small
// tolerance, as moving along a line leaves rounding errors.
void expectPointer(const std::vector<engine::Input>& seen, const std::vector<PointerAt>& expected) {
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const engine::Input& in = seen[i];
    const PointerAt& e = expected[i];
    EXPECT_NEAR(in.pointerPosition.x, e.position.x, 1e-3) << "frame " << i + 1;
    EXPECT_NEAR(in.pointerPosition.y, e.position.y, 1e-3) << "frame " << i + 1;
    EXPECT_EQ(in.pointerHeld, e.held) << "frame " << i + 1;
    EXPECT_EQ(in.pointerDown, e.down) << "frame " << i + 1;
    EXPECT_EQ(in.pointerUp, e.up) << "frame " << i + 1;
  }
}

TEST_F(TimelinePlay, ADragGoesDownMovesAlongTheLineEachFrameAndGoesUpAtTheEnd) {
  play(R"([{"time": 0.2, "drag": {"from": [0, 100], "to": [100, 50], "seconds": 0.4}}])", 7);
  // The drag runs from 0.2 s to 0.6 s, frames 2 to 6, a quarter of the way each frame. In frame 3
  // that is (0 + 25, 100 - 12.5). The release comes in the frame that reaches the end, where held
  // is already false, and the position then stays.
  expectPointer(seen, {{{0, 0}, false, false, false},
                       {{0, 100}, true, true, false},
                       {{25, 87.5f}, true, false, false},
                       {{50, 75}, true, false, false},
                       {{75, 62.5f}, true, false, false},
                       {{100, 50}, false, false, true},
                       {{100, 50}, false, false, false}});
}

TEST_F(TimelinePlay, TapsAndQuickReleasesShowTheirPressForOneFrame) {
  play(R"([{"frame": 1, "tap": [5, 6]},
           {"frame": 3, "down": [7, 8]}, {"frame": 3, "up": [9, 9]},
           {"frame": 5, "drag": {"from": [1, 1], "to": [2, 2], "seconds": 0}},
           {"frame": 7, "move": [3, 4]}])",
       7);
  // A press and its release never share a frame, or the press would not be seen as held. The tap
  // of frame 1 is released in frame 2. The down and up of frame 3 show the press already at the
  // later position (9, 9) and the release in frame 4. A drag of no length presses at its start and
  // lets go at its end one frame later.
  expectPointer(seen, {{{5, 6}, true, true, false},
                       {{5, 6}, false, false, true},
                       {{9, 9}, true, true, false},
                       {{9, 9}, false, false, true},
                       {{1, 1}, true, true, false},
                       {{2, 2}, false, false, true},
                       {{3, 4}, false, false, false}});
  EXPECT_FALSE(seen.back().pointerIsTouch) << "a move is the mouse's";
}

TEST_F(TimelinePlay, WorldUnitsAreMappedWithTheFramesMainView) {
  world.input().screenSize = {1000, 500};  // 50 pixels a unit without a camera
  auto* camera = world.createObject("camera")->AddComponent<engine::Camera>();
  // The camera exists but is inactive, so the mapping has to fall back to the default view of 10
  // units in height.
  camera->gameObject()->SetActive(false);
  play(R"([{"frame": 1, "units": "world", "move": [1, -1]},
           {"frame": 2, "units": "world", "touches": [[-10, 5]]}])",
       2);
  // The screen centre is (500, 250), so world (1, -1) lands at 500 + 50 and 250 - 50. In the next
  // frame (-10, 5) lands at the corner (0, 500).
  EXPECT_EQ(seen[0].pointerPosition, (Vector2{550, 200}));
  EXPECT_EQ(seen[1].pointerPosition, (Vector2{0, 500}));
  camera->gameObject()->SetActive(true);
  camera->transform().localPosition = {2, 0, -10};
  // Without this, seen[2] would still be counted from the first call.
  seen.clear();
  play(R"([{"frame": 3, "units": "world", "move": [2, 0]}])", 3);
  // The active camera stands at x 2, so the world point (2, 0) is now the middle of the screen.
  EXPECT_EQ(seen[2].pointerPosition, (Vector2{500, 250})) << "the camera's centre";
}

TEST_F(TimelinePlay, TouchesKeepTheirPhasesAcrossFramesAndTheFirstIsThePointer) {
  // A touches step lists all fingers that are down, so a finger missing from the next list is
  // lifted, and an empty list lifts all.
  play(R"([{"frame": 1, "touches": [[10, 10]]},
           {"frame": 3, "touches": [[20, 10], [50, 50]]},
           {"frame": 4, "touches": [[20, 10]]},
           {"frame": 6, "touches": []},
           {"frame": 8, "touches": [[1, 1]]}, {"frame": 8, "touches": []}])",
       10);
  using P = Touch::Phase;
  struct Expected {
    std::vector<std::pair<Vector2, P>> touches;  // by finger id
    PointerAt pointer;
  };
  // In frame 4 the second finger is gone from the list but stays for one frame as Ended at its
  // last position, while the first, listed where it already was, is Stationary and not Moved. In
  // frame 8 a finger is put down and lifted at once: it shows Began there and Ended in frame 9, so
  // that neither phase is lost.
  const std::vector<Expected> expected = {
      {{{{10, 10}, P::Began}}, {{10, 10}, true, true, false}},
      {{{{10, 10}, P::Stationary}}, {{10, 10}, true, false, false}},
      {{{{20, 10}, P::Moved}, {{50, 50}, P::Began}}, {{20, 10}, true, false, false}},
      {{{{20, 10}, P::Stationary}, {{50, 50}, P::Ended}}, {{20, 10}, true, false, false}},
      {{{{20, 10}, P::Stationary}}, {{20, 10}, true, false, false}},
      {{{{20, 10}, P::Ended}}, {{20, 10}, false, false, true}},
      {{}, {{20, 10}, false, false, false}},
      {{{{1, 1}, P::Began}}, {{1, 1}, true, true, false}},
      {{{{1, 1}, P::Ended}}, {{1, 1}, false, false, true}},
      {{}, {{1, 1}, false, false, false}},
  };
  ASSERT_EQ(seen.size(), expected.size());
  std::vector<PointerAt> pointer;
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& touches = seen[i].touches;
    ASSERT_EQ(touches.size(), expected[i].touches.size()) << "frame " << i + 1;
    for (size_t t = 0; t < touches.size(); ++t) {
      // The ids count from 0 in list order, so the position in the table serves as the id.
      EXPECT_EQ(touches[t].fingerId, static_cast<int>(t)) << "frame " << i + 1;
      EXPECT_EQ(touches[t].position, expected[i].touches[t].first) << "frame " << i + 1;
      EXPECT_EQ(touches[t].phase, expected[i].touches[t].second) << "frame " << i + 1;
    }
    // This holds in frames 7 and 10 too, where no finger is down: the pointer remains a touch
    // after the last lift.
    EXPECT_TRUE(seen[i].pointerIsTouch) << "frame " << i + 1;
    pointer.push_back(expected[i].pointer);
  }
  expectPointer(seen, pointer);
}

TEST_F(TimelinePlay, APinchMovesTwoLevelFingersFromOneSpreadToTheOtherThenLiftsThem) {
  // Half the spread lies on each side of the centre: 400 around x 500 puts the fingers at 300 and
  // 700. After half of the 0.2 seconds the spread is 300, giving 350 and 650. The final spread is
  // shown in frame 4, and the fingers lift at that place in frame 5, one frame after the end is
  // reached.
  play(R"([{"frame": 2, "pinch": {"center": [500, 300], "from": 400, "to": 200, "seconds": 0.2}},
           {"frame": 7, "pinch": {"center": [0, 0], "from": 10, "to": 10, "seconds": 0}},
           {"frame": 8, "touches": [[5, 5]]}])",
       9);
  using P = Touch::Phase;
  // Finger 0's and finger 1's x, both at y 300, by frame; -1: no fingers.
  struct Expected {
    float a, b;
    P phase;
  };
  // Entry i is frame i + 1. Where a is -1 the phase is only a filler and is not compared.
  const Expected expected[] = {{-1, -1, P::Began},   {300, 700, P::Began}, {350, 650, P::Moved},
                               {400, 600, P::Moved}, {400, 600, P::Ended}, {-1, -1, P::Began}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& touches = seen[i].touches;
    if (expected[i].a < 0) {
      EXPECT_TRUE(touches.empty()) << "frame " << i + 1;
      continue;
    }
    // Both fingers are indexed below, so a missing one has to stop the test here.
    ASSERT_EQ(touches.size(), 2u) << "frame " << i + 1;
    EXPECT_EQ(touches[0].position, (Vector2{expected[i].a, 300})) << "frame " << i + 1;
    EXPECT_EQ(touches[1].position, (Vector2{expected[i].b, 300})) << "frame " << i + 1;
    EXPECT_EQ(touches[0].phase, expected[i].phase) << "frame " << i + 1;
    EXPECT_EQ(touches[1].phase, expected[i].phase) << "frame " << i + 1;
  }
  EXPECT_TRUE(seen[1].pointerDown) << "finger 0 presses the pointer";
  EXPECT_TRUE(seen[4].pointerUp);
  // A touches step takes over from a pinch that runs: the zero-length pinch, at its end in
  // frame 8, lifts nothing in frame 9; only the finger the step leaves out goes.
  ASSERT_EQ(seen[7].touches.size(), 2u);
  EXPECT_EQ(seen[7].touches[0].position, (Vector2{5, 5}));
  // The step lists one finger, so finger 0 carries on at the new place and finger 1, left over
  // from the pinch, ends.
  EXPECT_EQ(seen[7].touches[1].phase, P::Ended);
  ASSERT_EQ(seen[8].touches.size(), 1u);
  // Had the pinch still lifted its fingers at its own end, finger 0 would be Ended here.
  EXPECT_EQ(seen[8].touches[0].phase, P::Stationary);
}

TEST_F(TimelinePlay, MotionStepsHoldAndAShakeJoltsThenGoesBackToRest) {
  // Collects every call to the device turner, so a repeated or missing turn shows up as well as a
  // wrong one.
  std::vector<engine::ScreenOrientation> turned;
  const auto steps = engine::loadInputTimeline(dir.write("input.json", R"([
      {"frame": 2, "acceleration": [0, -1, 0]},
      {"frame": 3, "shake": {"strength": 2, "seconds": 0.3}},
      {"frame": 4, "tilt": [0.5, -0.25, -0.8]},
      {"frame": 7, "orientation": "portrait"},
      {"frame": 8, "shake": {"strength": 3, "seconds": 0}},
      {"frame": 8, "acceleration": [0, 0, -1]}])")
                                                   .string());
  ASSERT_TRUE(steps) << steps.error().message;
  engine::ScriptedInput input(steps.value(), nullptr);
  // The turner is set before the first frame, so the orientation step in frame 7 finds it in
  // place.
  input.setDeviceTurner([&](engine::ScreenOrientation o) { turned.push_back(o); });
  std::vector<float> ax;
  for (uint64_t frame = 1; frame <= 9; ++frame) {
    world.beginFrame(0.1f);
    input.beforeFrame(world, frame, world.time().time);
    ax.push_back(world.input().acceleration.x);
    if (frame == 4) {
      // The jolt replaces the whole acceleration: y is 0 although the step in frame 2 set it to
      // -1. The sign of x flips every frame, giving 2, -2, 2.
      EXPECT_EQ(world.input().acceleration, (engine::Vector3{-2, 0, 0}));
    }
    if (frame == 6) {
      // Rest is the acceleration that was set before the shake. The tilt in frame 4 changed
      // gravity but neither this resting value nor the running shake.
      EXPECT_EQ(world.input().acceleration, (engine::Vector3{0, -1, 0})) << "back to rest";
    }
    world.runFrame();
  }
  // In frame 8 the shake comes first and the acceleration after it in the file, so the later step
  // wins within the same frame and x stays 0.
  EXPECT_EQ(ax, (std::vector<float>{0, 0, 2, -2, 2, 0, 0, 0, 0}))
      << "0.3 s of shake: frames 3 to 5; an acceleration step ends a shake";
  // The tilt holds to the end and is kept as written, not scaled to length 1: its squared length
  // is 0.9525.
  EXPECT_EQ(world.input().gravity, (engine::Vector3{0.5f, -0.25f, -0.8f}));
  EXPECT_EQ(turned, (std::vector<engine::ScreenOrientation>{engine::ScreenOrientation::Portrait}));
}

// Trigger steps, each sending its own value, played into a bare world at 10 frames a second;
// `sent` keeps "frame:value" in the order the values were sent.
class TriggerTimeline : public ::testing::Test {
 protected:
  // Callers give either a time or a frame and leave the other empty. The value doubles as the
  // step's name in the results.
  static InputStep trigger(std::string value, std::optional<double> time,
                           std::optional<uint64_t> frame = std::nullopt) {
    InputStep step;
    step.kind = InputStep::Kind::Trigger;
    step.time = time;
    step.frame = frame;
    step.value = std::move(value);
    return step;
  }
  void play(std::vector<InputStep> steps, int frames) {
    // The callback receives no frame number, so it reads frame_, which is why the loop below
    // counts in a member and not in a local variable.
    engine::ScriptedInput input(std::move(steps), [this](const std::string& value, const auto&) {
      sent.push_back(std::to_string(frame_) + ":" + value);
    });
    for (frame_ = 1; frame_ <= static_cast<uint64_t>(frames); ++frame_) {
      world.beginFrame(0.1f);
      input.beforeFrame(world, frame_, world.time().time);
      world.runFrame();
    }
  }
  engine::World world;
  std::vector<std::string> sent;

 private:
  uint64_t frame_ = 0;
};

TEST_F(TriggerTimeline, StepsActInTheirFrameAndInFileOrderWithinIt) {
  // Frame 1 is at 0.1 s, frame 3 at 0.3 s.
  play({trigger("late", 0.3), trigger("frame-3", std::nullopt, 3), trigger("first", 0.05),
        trigger("also-3", 0.3), trigger("frame-1", std::nullopt, 1), trigger("past-end", 5.0),
        trigger("frame-3-again", std::nullopt, 3)},
       4);
  // A timed step acts in the first frame whose time has reached it, so 0.05 s falls in frame 1.
  // Steps given by time and by frame share one order: late comes before frame-3 because it stands
  // earlier in the file. past-end is never sent, as four frames reach only 0.4 s.
  EXPECT_EQ(sent, (std::vector<std::string>{"1:first", "1:frame-1", "3:late", "3:frame-3",
                                            "3:also-3", "3:frame-3-again"}));
}

// Looking at every waiting step in every frame would take about 3.6 billion checks here, 100,000
// steps times 36,000 frames, and would make the test very slow.
TEST_F(TriggerTimeline, ManyFutureStepsCostNothingWhileTheyWait) {
  // 100,000 steps after the end of an hour's play, listed before the two that act in it.
  std::vector<InputStep> steps;
  // These steps lie beyond the end on both scales: the play lasts 3600 seconds and 36,000 frames,
  // while they start at 7200 seconds and frame 100,000.
  for (int i = 0; i < 50000; ++i) {
    steps.push_back(trigger("never", 7200.0 + i));
    steps.push_back(trigger("never", std::nullopt, 100000 + static_cast<uint64_t>(i)));
  }
  // The steps that do act stand last in the list, so they have to overtake all the waiting ones,
  // timed and by frame alike.
  steps.push_back(trigger("half-hour", 1800.0));
  steps.push_back(trigger("frame-30000", std::nullopt, 30000));
  play(std::move(steps), 36000);
  // 1800 s at a tenth of a second a frame is frame 18000. The exact number also shows that the
  // summed time has not drifted by a frame over that stretch.
  EXPECT_EQ(sent, (std::vector<std::string>{"18000:half-hour", "30000:frame-30000"}));
}

}  // namespace
