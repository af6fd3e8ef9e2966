#pragma once

namespace engine {

// Decides how long each frame is and when the next one may begin.
// [x] fixed step (headless, deterministic)   [x] fixed step kept to the wall clock
class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // The delta time of the frame about to run, in seconds.
  virtual float frameDelta() = 0;
  // The delta that frameDelta returned, at full precision where the clock knows it: the
  // seconds of sound the frame renders, so that a fixed-step recording lasts frames / fps.
  virtual double preciseDelta(float delta) const { return delta; }
  // Called after a frame has run; a paced clock waits here until the next frame is due.
  virtual void afterFrame() = 0;
};

}  // namespace engine
