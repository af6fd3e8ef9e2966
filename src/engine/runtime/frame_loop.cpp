#include "engine/runtime/frame_loop.h"

#include "engine/render/sprite.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

bool limitReached(const FrameLoopSettings& settings, uint64_t framesRun, double gameTime) {
  if (settings.frames && framesRun >= *settings.frames) return true;
  // The small margin keeps a time that lands on the limit from running one frame more.
  return settings.seconds && gameTime + 1e-9 >= *settings.seconds;
}

AudioDevice& audioDeviceFor(Runtime& runtime, const FrameLoopSettings& settings) {
  return settings.audio ? *settings.audio : runtime.platform().audio();
}

}  // namespace

FrameLoop::FrameLoop(Runtime& runtime, FrameLoopSettings settings)
    : runtime_(runtime),
      settings_(std::move(settings)),
      audioPump_(runtime.world().mixer(), audioDeviceFor(runtime, settings_)) {
  prepared_.reserve(64);
}

void FrameLoop::finishPrepared(World& world, Display& display) {
  prepared_.clear();
  world.resources().finishPrepared(prepared_);
  for (ObjectHandle handle : prepared_)
    if (auto* sprite = dynamic_cast<const Sprite*>(resolveHandle(handle))) display.prepare(*sprite);
  display.continuePreparing();
}

bool FrameLoop::end(FrameLoopEnd why) {
  result_.end = why;
  ended_ = true;
  return false;
}

bool FrameLoop::step() {
  if (ended_) return false;
  Runtime::Scope scope(runtime_);
  Platform& platform = runtime_.platform();
  World& world = runtime_.world();
  if (limitReached(settings_, result_.frames, world.time().time)) return end(FrameLoopEnd::Limit);
  if (settings_.stopRequested != nullptr && *settings_.stopRequested != 0)
    return end(FrameLoopEnd::Signal);
  for (FrameObserver* observer : settings_.observers) observer->frameStarting();
  if (!platform.pumpEvents()) return end(FrameLoopEnd::Closed);
  platform.http().poll();
  if (BundleManager* bundles = runtime_.bundlesIfAny()) bundles->poll();
  ++result_.frames;
  const float delta = platform.clock().frameDelta();
  world.beginFrame(delta);
  // The run's frame number, so that a loop resumed later goes on counting.
  const uint64_t frame = world.time().frameCount;
  const double frameTime = world.time().time;
  platform.input().beforeFrame(world, frame, frameTime);
  for (InputSource* source : settings_.extraInput) source->beforeFrame(world, frame, frameTime);
  const bool backPressed = world.input().backKeyDown;
  world.runFrame();
  finishPrepared(world, platform.display());
  audioPump_.step(platform.clock().preciseDelta(delta));
  platform.display().present(world);
  for (FrameObserver* observer : settings_.observers)
    observer->framePresented(world, frame, frameTime);
  if (runtime_.quitRequested()) return end(FrameLoopEnd::Quit);
  if (backPressed && settings_.backKeyEnds && !world.backKeyHandledThisFrame())
    return end(FrameLoopEnd::BackKey);
  // The last frame of a limited run waits for no next one: the run ends when it is shown.
  if (!limitReached(settings_, result_.frames, world.time().time)) platform.clock().afterFrame();
  return true;
}

FrameLoopResult runFrameLoop(Runtime& runtime, const FrameLoopSettings& settings) {
  // The runtime stays current between frames too, as it always has for a whole loop.
  Runtime::Scope scope(runtime);
  FrameLoop loop(runtime, settings);
  while (loop.step()) {
  }
  return loop.result();
}

}  // namespace engine
