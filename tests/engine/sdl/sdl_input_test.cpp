/*
 * Checks how SDL events become the engine's input: pointer, back key, touches, motion sensors and
 * the pinch made with Ctrl. A test pushes events with the helpers and then calls frame(), which
 * pumps them through the window, lets the input write them into the world and returns a copy.
 * State such as a held button or a resting finger carries over from one frame() call to the next,
 * so the order of calls within a test matters.
 */
#include "engine/sdl/sdl_input.h"
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/allocation_counter.h"  // tests/engine/audio
#include "engine/scene/world.h"
#include "engine/sdl/sdl_test_support.h"
#include "engine/sdl/sdl_window.h"

namespace {

using engine::Touch;
using engine::Vector2;

// A 640 x 480 window on SDL's dummy driver; events are pushed into SDL's queue and go the
// whole way: the window's pump, then the input, then one frame of the world.
class SdlInputMapping : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    engine::SdlWindowSettings settings;
    settings.width = 640;
    settings.height = 480;
    auto created = engine::SdlWindow::create(settings);
    ASSERT_TRUE(created) << created.error().message;
    window = std::move(created.value());
    input = std::make_unique<engine::SdlInput>(window->frameEvents());
    // Drained here so that a test's first frame holds only the events the test pushed.
    window->pumpEvents();  // the window's own start-up events
  }
  void TearDown() override {
    // The input was built on the window's frame events, so it goes before the window.
    input.reset();
    window.reset();
  }

  // Runs one frame and returns the input as the frame's components saw it.
  engine::Input frame() {
    engine::Input seen;
    frame(&seen);
    return seen;
  }
  // The pump comes first, so events pushed before the call belong to this frame. The count and
  // time are read after beginFrame, and the copy is taken once the input is written but before the
  // world runs. A null pointer skips the copy, which keeps its touch list out of the allocation
  // test.
  void frame(engine::Input* seen) {
    EXPECT_TRUE(window->pumpEvents());
    world.beginFrame(1.0f / 60);
    input->beforeFrame(world, world.time().frameCount, world.time().time);
    if (seen != nullptr) *seen = world.input();
    world.runFrame();
  }

  // SDL copies the event into its queue, so a local one will do. It returns 1 when the event was
  // queued, 0 when a filter dropped it and a negative number on failure.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1 with y running down, unlike
  // the pixels of mouse events.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  static void wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    push(e);
  }
  static void keyUp(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = sym;
    push(e);
  }
  // A repeat other than 0 marks the key events that arrive while a key is kept down.
  static void key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    push(e);
  }

  // Declared first so that it is destroyed last, after the runtime, the window and the input.
  sdl_test::DummySdl sdl;
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  std::unique_ptr<engine::SdlWindow> window;
  std::unique_ptr<engine::SdlInput> input;
};

TEST_F(SdlInputMapping, MouseButtonAndPositionWithTheOriginAtTheBottomLeft) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
  engine::Input pressed = frame();
  EXPECT_TRUE(pressed.pointerDown);
  EXPECT_TRUE(pressed.pointerHeld);
  EXPECT_FALSE(pressed.pointerUp);
  // Rows are flipped within 0 to 479: 480 - 1 - 20 = 459.
  EXPECT_EQ(pressed.pointerPosition, (engine::Vector2{10, 459}));
  EXPECT_EQ(pressed.screenSize, (engine::Vector2{640, 480}));

  // No event was pushed for this frame: the press lasts one frame, while the hold stays until a
  // release comes.
  engine::Input held = frame();
  EXPECT_FALSE(held.pointerDown);
  EXPECT_TRUE(held.pointerHeld);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 300;
  motion.motion.y = 479;
  push(motion);
  EXPECT_EQ(frame().pointerPosition, (engine::Vector2{300, 0}));

  mouseButton(SDL_MOUSEBUTTONUP, 30, 40);
  engine::Input released = frame();
  EXPECT_TRUE(released.pointerUp);
  EXPECT_FALSE(released.pointerHeld);
  EXPECT_FALSE(released.pointerDown);
  EXPECT_EQ(released.pointerPosition, (engine::Vector2{30, 439}));
  EXPECT_FALSE(frame().pointerUp);
}

TEST_F(SdlInputMapping, TheMouseHoversAndATouchScreensPointerIsMarkedAsAFinger) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  push(motion);
  engine::Input hovering = frame();
  EXPECT_EQ(hovering.pointerPosition, (engine::Vector2{100, 379}));
  EXPECT_FALSE(hovering.pointerHeld);
  EXPECT_FALSE(hovering.pointerIsTouch);

  SDL_Event touch{};
  touch.type = SDL_MOUSEBUTTONDOWN;
  // The mouse id SDL puts on mouse events it makes out of touches; it is what tells this press
  // from a real mouse's.
  touch.button.which = SDL_TOUCH_MOUSEID;
  touch.button.button = SDL_BUTTON_LEFT;
  touch.button.state = SDL_PRESSED;
  touch.button.x = 200;
  touch.button.y = 0;
  push(touch);
  engine::Input pressed = frame();
  EXPECT_TRUE(pressed.pointerDown);
  EXPECT_TRUE(pressed.pointerIsTouch);
  EXPECT_EQ(pressed.pointerPosition, (engine::Vector2{200, 479}));
}

TEST_F(SdlInputMapping, QuickClickWithinOneFrameIsHeldForOneFrame) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  mouseButton(SDL_MOUSEBUTTONUP, 5, 5);
  engine::Input first = frame();
  EXPECT_TRUE(first.pointerDown);
  EXPECT_TRUE(first.pointerHeld);
  EXPECT_FALSE(first.pointerUp);
  // The release that came with the press is kept for this frame, so that a component sees the
  // click go down and up in separate frames.
  engine::Input second = frame();
  EXPECT_TRUE(second.pointerUp);
  EXPECT_FALSE(second.pointerHeld);
  EXPECT_FALSE(second.pointerDown);
}

TEST_F(SdlInputMapping, OnlyTheLeftButtonIsThePointer) {
  mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
  engine::Input seen = frame();
  EXPECT_FALSE(seen.pointerDown);
  EXPECT_FALSE(seen.pointerHeld);
}

TEST_F(SdlInputMapping, BackKeyIsEscapeOrAndroidBackPressedOnce) {
  struct Case {
    SDL_Keycode sym;
    Uint8 repeat;
    bool back;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, 0, true},
      {SDLK_AC_BACK, 0, true},
      {SDLK_ESCAPE, 1, false},  // the key held down: no new press
      {SDLK_BACKSPACE, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    key(c.sym, c.repeat);
    EXPECT_EQ(frame().backKeyDown, c.back);
    EXPECT_FALSE(frame().backKeyDown);  // for exactly one frame
  }
}

TEST_F(SdlInputMapping, FingersBecomeTouchesWithPhases) {
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
  engine::Input began = frame();
  ASSERT_EQ(began.touches.size(), 1u);
  // SDL's own id, 77, is replaced by a small number counted from 0.
  EXPECT_EQ(began.touches[0].fingerId, 0);
  EXPECT_EQ(began.touches[0].phase, Touch::Phase::Began);
  // 0.25 * 640 = 160 across; 0.5 * 480 = 240 from the top, which is 479 - 240 = 239 from the
  // bottom.
  EXPECT_EQ(began.touches[0].position, (engine::Vector2{160, 239}));
  EXPECT_TRUE(began.primaryWentDown());

  finger(SDL_FINGERDOWN, 78, 0.75f, 0.0f);
  engine::Input second = frame();
  ASSERT_EQ(second.touches.size(), 2u);
  EXPECT_EQ(second.touches[0].phase, Touch::Phase::Stationary);
  EXPECT_EQ(second.touches[1].fingerId, 1);
  EXPECT_EQ(second.touches[1].phase, Touch::Phase::Began);
  EXPECT_EQ(second.touches[1].position, (engine::Vector2{480, 479}));

  finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
  engine::Input moved = frame();
  ASSERT_EQ(moved.touches.size(), 2u);
  EXPECT_EQ(moved.touches[0].phase, Touch::Phase::Moved);
  EXPECT_EQ(moved.touches[0].position, (engine::Vector2{320, 239}));
  EXPECT_EQ(moved.touches[1].phase, Touch::Phase::Stationary);

  finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
  engine::Input lifted = frame();
  // A lifted finger is still listed for one frame, so that its end can be seen.
  ASSERT_EQ(lifted.touches.size(), 2u);
  EXPECT_EQ(lifted.touches[0].phase, Touch::Phase::Ended);

  // The lifted finger is gone; its number is the next new finger's.
  finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);
  engine::Input after = frame();
  ASSERT_EQ(after.touches.size(), 2u);
  // Number 0 came free when finger 77 left, and the new finger takes both the number and the first
  // place in the list, ahead of the older finger 1.
  EXPECT_EQ(after.touches[0].fingerId, 0);
  EXPECT_EQ(after.touches[0].phase, Touch::Phase::Began);
  EXPECT_EQ(after.touches[1].fingerId, 1);
}

TEST_F(SdlInputMapping, TapWithinOneFrameBeginsThenEnds) {
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 5, 0.5f, 0.5f);
  engine::Input first = frame();
  ASSERT_EQ(first.touches.size(), 1u);
  EXPECT_EQ(first.touches[0].phase, Touch::Phase::Began);
  engine::Input second = frame();
  ASSERT_EQ(second.touches.size(), 1u);
  EXPECT_EQ(second.touches[0].phase, Touch::Phase::Ended);
  EXPECT_TRUE(frame().touches.empty());
}

TEST_F(SdlInputMapping, WithoutAnAccelerometerTheDeviceLiesStillUntilSShakesIt) {
  ASSERT_FALSE(input->hasAccelerometer());  // the dummy drivers have no sensors
  EXPECT_EQ(frame().acceleration, (engine::Vector3{0, 0, -1}));
  // Written straight into the world, as a script would do it; the next frame must not put the
  // resting value back.
  world.input().acceleration = {0, -1, 0};
  EXPECT_EQ(frame().acceleration, (engine::Vector3{0, -1, 0})) << "scripted motion holds";
  key(SDLK_s);
  std::vector<float> jolt;
  // Two frames more than the shake lasts, to see it stop.
  for (int i = 0; i < 17; ++i) jolt.push_back(frame().acceleration.x);
  // 0.25 s of 1/60 s frames: 15 frames of 2.5 g, the sign turning, then rest.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(jolt[i], i % 2 == 0 ? 2.5f : -2.5f) << "frame " << i;
  EXPECT_EQ(jolt[15], 0);
  EXPECT_EQ(jolt[16], 0);
}

TEST_F(SdlInputMapping, ArrowKeysTiltTheGyroscopesGravityWhileHeld) {
  world.input().gyroEnabled = true;
  EXPECT_EQ(frame().gravity, (engine::Vector3{0, 0, -1}));
  key(SDLK_RIGHT);
  key(SDLK_UP);
  const engine::Vector3 tilted = frame().gravity;
  EXPECT_FLOAT_EQ(tilted.x, 0.7f);
  EXPECT_FLOAT_EQ(tilted.y, 0.7f);
  // Both tilts together leave 1 - 0.49 - 0.49 = 0.02 for z squared, so z is about -0.141.
  EXPECT_NEAR(tilted.z, -std::sqrt(1 - 0.98f), 1e-5) << "still of length 1";
  keyUp(SDLK_UP);
  EXPECT_FLOAT_EQ(frame().gravity.y, 0);
  keyUp(SDLK_RIGHT);
  key(SDLK_LEFT);
  key(SDLK_DOWN);
  EXPECT_FLOAT_EQ(frame().gravity.x, -0.7f);
  // Read from the world because another frame() call would run a further frame; this is the value
  // the call above left.
  EXPECT_FLOAT_EQ(world.input().gravity.y, -0.7f);
  keyUp(SDLK_LEFT);
  keyUp(SDLK_DOWN);
  EXPECT_EQ(frame().gravity, (engine::Vector3{0, 0, -1})) << "flat again when let go";
  world.input().gravity = {0.5f, 0, -0.8f};
  EXPECT_EQ(frame().gravity, (engine::Vector3{0.5f, 0, -0.8f})) << "scripted tilt holds";
}

// Two level fingers at (x - spread / 2, y) and (x + spread / 2, y).
void expectPinch(const engine::Input& in, Vector2 center, float spread, Touch::Phase phase) {
  // Leaves the helper when the count is wrong, before the list is indexed below.
  ASSERT_EQ(in.touches.size(), 2u);
  EXPECT_NEAR(in.touches[0].position.x, center.x - spread / 2, 1e-3);
  EXPECT_NEAR(in.touches[1].position.x, center.x + spread / 2, 1e-3);
  EXPECT_EQ(in.touches[0].position.y, center.y);
  EXPECT_EQ(in.touches[1].position.y, center.y);
  EXPECT_EQ(in.touches[0].phase, phase);
  EXPECT_EQ(in.touches[1].phase, phase);
}

TEST_F(SdlInputMapping, CtrlAndTheWheelPinchAroundThePointerUntilCtrlIsLetGo) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 500;
  move.motion.y = 79;  // pixel row 400 from the bottom of 480
  push(move);
  wheel(1);
  EXPECT_TRUE(frame().touches.empty()) << "without Ctrl the wheel does not pinch";
  key(SDLK_LCTRL);
  wheel(2);
  // The pinch starts 200 pixels wide and each notch adds 20: 200 + 2 * 20 = 240, so the fingers
  // stand at x 380 and 620. The notch turned before Ctrl went down does not count.
  expectPinch(frame(), {500, 400}, 240, Touch::Phase::Began);
  expectPinch(frame(), {500, 400}, 240, Touch::Phase::Stationary);
  wheel(-5);
  // Five notches back take off 100 pixels: 240 - 100 = 140.
  expectPinch(frame(), {500, 400}, 140, Touch::Phase::Moved);
  keyUp(SDLK_LCTRL);
  expectPinch(frame(), {500, 400}, 140, Touch::Phase::Ended);
  EXPECT_TRUE(frame().touches.empty());
  EXPECT_FALSE(world.input().pointerHeld) << "the pinch never pressed the pointer";
}

TEST_F(SdlInputMapping, CtrlDragPinchesAroundThePressAndItsReleaseLiftsTheFingers) {
  key(SDLK_RCTRL);
  mouseButton(SDL_MOUSEBUTTONDOWN, 300, 179);  // pixel row 300
  const engine::Input pressed = frame();
  expectPinch(pressed, {300, 300}, 200, Touch::Phase::Began);
  EXPECT_FALSE(pressed.pointerDown) << "the press is the pinch's";
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 310;
  move.motion.y = 149;  // 30 pixels up
  push(move);
  // Each finger moves out by the 30 pixels dragged upwards, 200 + 2 * 30 = 260. The 10 pixels
  // sideways change nothing, and the centre stays where the button went down.
  expectPinch(frame(), {300, 300}, 260, Touch::Phase::Moved);
  mouseButton(SDL_MOUSEBUTTONUP, 310, 149);
  const engine::Input released = frame();
  expectPinch(released, {300, 300}, 260, Touch::Phase::Ended);
  EXPECT_FALSE(released.pointerUp);
  EXPECT_TRUE(frame().touches.empty());
}

TEST_F(SdlInputMapping, BusyFramesAllocateNothingOnceWarm) {
  // Mixes a motion, a press or release and a finger event in each frame. Fingers are never lifted,
  // so at most four are down.
  auto busyFrame = [&](int i) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = i % 640;
    push(motion);
    mouseButton(i % 2 == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, 1, 1);
    finger(i % 3 == 0 ? SDL_FINGERDOWN : SDL_FINGERMOTION, i % 4, 0.5f, 0.5f);
    frame(nullptr);
  };
  // Twelve frames run through all the mixes once, as 12 is the least common multiple of 2, 3 and
  // 4, and each of the four fingers goes down in them.
  for (int i = 0; i < 12; ++i) busyFrame(i);
  size_t allocations = 0;
  {
    engine::test::AllocationCounter counter;
    for (int i = 0; i < 200; ++i) busyFrame(i);
    // Read while the counter is still alive, and compared only outside the block, so that the
    // check itself is not counted.
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
