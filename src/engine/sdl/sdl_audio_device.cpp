/*
 * Plays interleaved stereo float sound by pushing it into SDL's queue. The constructor opens the
 * device and fixes two limits, the most frames that may wait and the silence put before sound when
 * the queue is empty; submit works within them and counts what was queued or dropped. If no device
 * opens, submit only counts drops.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/log/log.h"

namespace engine {
namespace {

// Negative seconds give 0 and a fraction is cut off: 0.01 s at 22050 Hz is 220 frames.
std::size_t framesFor(double seconds, int rate) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * rate);
}

// Only the "dummy" driver gets a buffer sized by time, kept between 1 and the normal size.
std::uint16_t bufferFramesFor(const SdlAudioSettings& settings) {
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver == nullptr || std::string_view(driver) != "dummy") return settings.deviceBufferFrames;
  const int frames = settings.sampleRate * settings.dummyDriverBufferMilliseconds / 1000;
  return static_cast<std::uint16_t>(std::clamp<int>(frames, 1, settings.deviceBufferFrames));
}

}  // namespace

SdlAudioDevice::SdlAudioDevice(const SdlAudioSettings& settings) : log_(settings.log) {
  SDL_AudioSpec wanted{};
  wanted.freq = settings.sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = bufferFramesFor(settings);
  wanted.callback = nullptr;  // queued: SDL_QueueAudio feeds the device
  SDL_AudioSpec obtained{};
  // No allowed changes: SDL converts to whatever the hardware needs, so the queue always
  // takes our format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    writeLog(log_, LogLevel::Warning,
             std::string("No sound device could be opened (") + SDL_GetError() +
                 "); the story plays without sound");
    return;
  }
  bufferFrames_ = obtained.samples;
  // The limit is never below one requested device buffer, however small the latency setting.
  maxQueuedFrames_ =
      std::max<std::size_t>(framesFor(settings.maxLatencySeconds, wanted.freq), wanted.samples);
  // Two samples per frame; capping silence at half the limit leaves room for sound.
  cushion_.assign(
      2 * std::min(framesFor(settings.cushionSeconds, wanted.freq), maxQueuedFrames_ / 2), 0.0f);
  // SDL opens devices paused, so without this the queue would never drain.
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

std::size_t SdlAudioDevice::queuedFrames() const {
  return device_ != 0 ? SDL_GetQueuedAudioSize(device_) / kBytesPerFrame : 0;
}

void SdlAudioDevice::submit(const float* interleavedStereo, std::size_t frames) {
  if (device_ == 0) {
    framesDropped_ += frames;
    return;
  }
  std::size_t queued = queuedFrames();
  if (queued == 0 && !cushion_.empty() &&
      SDL_QueueAudio(device_, cushion_.data(),
                     static_cast<Uint32>(cushion_.size() * sizeof(float))) == 0) {
    queued = cushion_.size() / 2;
  }
  // Testing first keeps the unsigned subtraction from wrapping.
  const std::size_t room = maxQueuedFrames_ > queued ? maxQueuedFrames_ - queued : 0;
  // With a limit of 4800 and 4000 queued, 1024 frames become 800 accepted and 224 dropped.
  const std::size_t accepted = std::min(frames, room);
  if (accepted > 0) {
    if (SDL_QueueAudio(device_, interleavedStereo,
                       static_cast<Uint32>(accepted * kBytesPerFrame)) == 0) {
      framesQueued_ += accepted;
    } else {
      if (!queueWarned_) {
        writeLog(log_, LogLevel::Warning,
                 std::string("The sound device refused sound: ") + SDL_GetError());
        queueWarned_ = true;
      }
      framesDropped_ += accepted;
    }
  }
  framesDropped_ += frames - accepted;
}

}  // namespace engine
