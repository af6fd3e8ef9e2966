#include "engine/runtime/frame_loop.h"

#include "engine/audio/audio_pump.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

bool limitReached(const FrameLoopSettings& settings, uint64_t framesRun, double gameTime) {
  if (settings.frames && framesRun >= *settings.frames) return true;
  // The small margin keeps a time that lands on the limit from running one frame more.
  return settings.seconds && gameTime + 1e-9 >= *settings.seconds;
}

}  // namespace

FrameLoopResult runFrameLoop(Runtime& runtime, const FrameLoopSettings& settings) {
  Runtime::Scope scope(runtime);
  Platform& platform = runtime.platform();
  World& world = runtime.world();
  AudioPump audioPump(world.mixer(), settings.audio ? *settings.audio : platform.audio());
  FrameLoopResult result;
  while (true) {
    if (limitReached(settings, result.frames, world.time().time)) {
      result.end = FrameLoopEnd::Limit;
      break;
    }
    for (FrameObserver* observer : settings.observers) observer->frameStarting();
    if (!platform.pumpEvents()) {
      result.end = FrameLoopEnd::Closed;
      break;
    }
    platform.http().poll();
    if (BundleManager* bundles = runtime.bundlesIfAny()) bundles->poll();
    ++result.frames;
    const float delta = platform.clock().frameDelta();
    world.beginFrame(delta);
    // The run's frame number, so that a loop resumed later goes on counting.
    const uint64_t frame = world.time().frameCount;
    const double frameTime = world.time().time;
    platform.input().beforeFrame(world, frame, frameTime);
    for (InputSource* source : settings.extraInput) source->beforeFrame(world, frame, frameTime);
    const bool backPressed = world.input().backKeyDown;
    world.runFrame();
    audioPump.step(platform.clock().preciseDelta(delta));
    platform.display().present(world);
    for (FrameObserver* observer : settings.observers)
      observer->framePresented(world, frame, frameTime);
    platform.clock().afterFrame();
    if (runtime.quitRequested()) {
      result.end = FrameLoopEnd::Quit;
      break;
    }
    if (backPressed && settings.backKeyEnds && !world.backKeyHandledThisFrame()) {
      result.end = FrameLoopEnd::BackKey;
      break;
    }
  }
  return result;
}

}  // namespace engine
