#pragma once

// Plays the mix on the default output through SDL's audio queue.
// [x] default output device, 48000 Hz (or as set), stereo, 32-bit float; SDL converts when
//     the hardware wants another format
// [x] submit() queues from the main thread with SDL_QueueAudio: no callback of our own, no
//     lock in our code
// [x] bounded latency: at most maxLatencySeconds queued, the excess of a block dropped
// [x] no device: one warning, then it discards the sound like a null device
// [x] on SDL's dummy driver a buffer of a few milliseconds, so closing costs no more

#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/audio/audio_device.h"
#include "engine/log/log.h"

namespace engine {

struct SdlAudioSettings {
  int sampleRate = 48000;  // the mixer's output rate
  // The most sound that may wait in the device's queue; what would go beyond is dropped, so
  // a game clock that runs ahead of the sound card never builds up delay. With the device's
  // own buffer on top, sound is heard at most about 100 ms after it was mixed.
  double maxLatencySeconds = 0.08;
  // Silence put in front when the queue has run dry (at the start, after a stall), so the
  // device's next pulls find sound waiting instead of stuttering block by block.
  double cushionSeconds = 0.03;
  // Where the device reports that it plays nothing; none: standard error.
  Log* log = nullptr;
  std::uint16_t deviceBufferFrames = 1024;
  // SDL's dummy driver plays to nowhere, so its buffer is heard by no one; but closing a
  // device waits out its buffer and two more, and a small buffer there lets the run end at
  // once. This many milliseconds of sound.
  int dummyDriverBufferMilliseconds = 2;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  // Needs SDL's audio subsystem; without it (or without a device) it is silent.
  explicit SdlAudioDevice(const SdlAudioSettings& settings = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  std::string_view name() const override { return isOpen() ? "sdl" : "null"; }
  void submit(const float* interleavedStereo, std::size_t frames) override;

  bool isOpen() const { return device_ != 0; }
  // Frames waiting in the device's queue now.
  std::size_t queuedFrames() const;
  std::size_t maxQueuedFrames() const { return maxQueuedFrames_; }
  // The device's own buffer, in frames, as SDL opened it.
  std::size_t bufferFrames() const { return bufferFrames_; }
  std::uint64_t framesQueued() const { return framesQueued_; }
  // Frames not played: over the latency bound, refused by SDL, or with no device.
  std::uint64_t framesDropped() const { return framesDropped_; }

 private:
  static constexpr std::size_t kBytesPerFrame = 2 * sizeof(float);

  Log* log_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  std::size_t maxQueuedFrames_ = 0;
  std::size_t bufferFrames_ = 0;
  std::vector<float> cushion_;  // silence, allocated once
  std::uint64_t framesQueued_ = 0;
  std::uint64_t framesDropped_ = 0;
  bool queueWarned_ = false;
};

}  // namespace engine
