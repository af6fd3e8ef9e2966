#pragma once

// A world whose sound is rendered frame by frame into memory, as the player does, with the
// mixer's smoothing ramp off so that rendered samples are exact products of clip samples and
// volumes.
//
//   SoundTestWorld sound;
//   engine::AudioClip* clip = sound.constantClip("VO_Intro", 0.5f, 1.0f);
//   manager().PlaySound(clip, "voice", true, 0.5f);
//   sound.frame();                      // one engine frame, then its share of sound
//   EXPECT_FLOAT_EQ(sound.lastLeft(), 0.25f);

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/lorekit_sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_pump.h"
#include "engine/audio/memory_audio_device.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"

namespace sound_test {

inline constexpr int kRate = 48000;
// A step that is exact in binary, so that waits of 1.5 s end on a known frame.
inline constexpr float kStep = 0.25f;
inline constexpr std::size_t kFramesPerStep = 12000;

inline engine::WorldSettings exactMixing() {
  engine::WorldSettings settings;
  settings.mixer = engine::MixerSettings{.rampFrames = 0};
  settings.sceneList = {"01_Intro", "02_Emporium"};
  return settings;
}

inline Brimwood::Lorekit::LorekitSoundManager& manager() {
  return Brimwood::Lorekit::LorekitSoundManager::GetInstance();
}

inline engine::AudioClip* addClip(engine::World& world, engine::AudioClipData data) {
  const std::string path = "Audio/" + data.name;
  auto clip = std::make_unique<engine::AudioClip>(
      std::make_shared<const engine::AudioClipData>(std::move(data)));
  return static_cast<engine::AudioClip*>(world.resources().add(path, std::move(clip)));
}

// A mono clip at the output rate holding `value` throughout, filed as "Audio/<name>".
inline engine::AudioClip* addConstantClip(engine::World& world, const std::string& name,
                                          float value, float seconds) {
  engine::AudioClipData data;
  data.name = name;
  data.sampleRate = kRate;
  data.channels = 1;
  data.samples.assign(static_cast<std::size_t>(seconds * kRate), value);
  return addClip(world, std::move(data));
}

// A mono clip whose frame i holds (i + 1) / 1e6: a rendered value names its frame.
inline engine::AudioClip* addCountingClip(engine::World& world, const std::string& name,
                                          float seconds) {
  engine::AudioClipData data;
  data.name = name;
  data.sampleRate = kRate;
  data.channels = 1;
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < frames; ++i) data.samples.push_back(static_cast<float>(i + 1) / 1e6f);
  return addClip(world, std::move(data));
}

class SoundTestWorld {
 public:
  engine::Runtime runtime{exactMixing()};
  // The tests reach the manager through its class-wide GetInstance, as scripts do.
  engine::Runtime::Scope current{runtime};
  engine::World& world = runtime.world();
  engine::MemoryAudioDevice device{kRate};
  engine::AudioPump pump{world.mixer(), device};

  // Runs `action` inside the next frame, as story code runs (in the routine pass), then
  // renders that frame's sound.
  void frameWith(std::function<void()> action, float seconds = kStep) {
    driver_->StartRoutine(runInNextFrame(std::move(action)));
    frame(seconds);
  }

  // One frame of `seconds`, then that much sound.
  void frame(float seconds = kStep) {
    world.step(seconds);
    pump.step(seconds);
  }
  void frames(int count, float seconds = kStep) {
    for (int i = 0; i < count; ++i) frame(seconds);
  }

  // Left channel of the sound rendered so far, by output frame.
  float left(std::size_t outputFrame) const { return device.samples().at(2 * outputFrame); }
  float right(std::size_t outputFrame) const { return device.samples().at(2 * outputFrame + 1); }
  float lastLeft() const { return left(device.frameCount() - 1); }
  // Loudest sample (either channel) among the output frames [from, to).
  float peak(std::size_t from, std::size_t to) const {
    float loudest = 0.0f;
    for (std::size_t i = 2 * from; i < 2 * to && i < device.samples().size(); ++i)
      loudest = std::max(loudest, std::abs(device.samples()[i]));
    return loudest;
  }
  // Loudest sample of the last frame's sound.
  float lastFramePeak() const {
    return peak(device.frameCount() - kFramesPerStep, device.frameCount());
  }

  engine::AudioClip* constantClip(const std::string& name, float value, float seconds) {
    return addConstantClip(world, name, value, seconds);
  }
  engine::AudioClip* countingClip(const std::string& name, float seconds) {
    return addCountingClip(world, name, seconds);
  }

  // The first output frame of the sound of frame `index` (1 is the first frame stepped).
  static std::size_t startOfFrame(int index) {
    return static_cast<std::size_t>(index - 1) * kFramesPerStep;
  }

 private:
  static engine::Routine runInNextFrame(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
  }

  engine::Behaviour* driver_ = world.createObject("Test Driver")->AddComponent<engine::Behaviour>();
};

// Collects the trace records of the given types of a run while it lives.
class TraceRecorder {
 public:
  TraceRecorder(engine::Runtime& runtime, std::vector<std::string> types)
      : trace_(runtime.trace()), types_(std::move(types)) {
    trace_.setSink([this](const nlohmann::json& record) {
      for (const std::string& type : types_) {
        if (record.at("type") == type) records.push_back(record);
      }
    });
  }
  ~TraceRecorder() { trace_.setSink(nullptr); }
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  std::vector<nlohmann::json> records;

 private:
  engine::Trace& trace_;
  std::vector<std::string> types_;
};

}  // namespace sound_test
