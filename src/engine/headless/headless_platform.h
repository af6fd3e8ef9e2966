#pragma once

// The platform of headless runs and tests: no window, no sound device, no network of its
// own. Every fact it reports comes from its settings, never from the machine, so a run
// repeats exactly anywhere.
// [x] fixed-step clock (optionally kept to the wall clock)
// [x] display: fixed screen size and orientation; draws nothing, has no screenshot
// [x] input: the screen size only; scripted input comes from the timeline
// [x] audio: rendered and discarded
// [x] device facts: languages, date and memory from the settings
// [x] browser: records the addresses it is asked to open, refusing what a desktop refuses
// [x] downloads: from a folder standing in for the web (deterministic), or else over HTTP
//     to this machine only (servers that tests start)

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/audio/null_audio_device.h"
#include "engine/device/recording_url_opener.h"
#include "engine/headless/fixed_step_clock.h"
#include "engine/net/lazy_http_client.h"
#include "engine/platform/platform.h"

namespace engine {

struct HeadlessPlatformSettings {
  double fps = 30;
  bool paced = false;  // keep the frames to the wall clock (watching a run live)
  DeviceFacts device{{"en"}, {2026, 1, 1}, 2048};
  // Addresses are served from <webFolder>/<host>/<path> when set.
  std::optional<std::filesystem::path> webFolder;
  HttpSettings http;
  Vector2 screenSize{1024, 768};
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};

class HeadlessDisplay final : public Display {
 public:
  // Turns of the screen are traced in `trace`.
  HeadlessDisplay(Vector2 screenSize, ScreenOrientation orientation, Trace& trace)
      : screenSize_(screenSize),
        orientation_(orientation),
        deviceOrientation_(orientation),
        trace_(trace) {}
  void present(const World&) override { ++framesPresented_; }
  Result<Screenshot> screenshot() override;
  Vector2 screenSize() const override { return screenSize_; }
  ScreenOrientation orientation() const override { return orientation_; }
  // A lock holds the screen in one orientation; without one it follows the device.
  void lockOrientation(std::optional<ScreenOrientation> orientation) override;
  // The device was turned (the input timeline's orientation steps). The screen keeps its
  // size: a turned headless screen is not redrawn.
  void turnDevice(ScreenOrientation orientation);

  uint64_t framesPresented() const override { return framesPresented_; }
  std::optional<ScreenOrientation> lockedOrientation() const { return locked_; }

 private:
  // Turns the screen, with a trace record when that changes it.
  void show(ScreenOrientation orientation);

  Vector2 screenSize_;
  ScreenOrientation orientation_;
  ScreenOrientation deviceOrientation_;
  std::optional<ScreenOrientation> locked_;
  uint64_t framesPresented_ = 0;
  Trace& trace_;
};

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(HeadlessPlatformSettings settings = {});

  std::string_view name() const override { return "headless"; }
  FixedStepClock& clock() override { return clock_; }
  bool pumpEvents() override { return true; }
  InputSource& input() override { return input_; }
  HeadlessDisplay& display() override { return display_; }
  NullAudioDevice& audio() override { return audio_; }
  const DeviceFacts& device() const override { return settings_.device; }
  // A simulated device may change its facts while a story runs (its language, say).
  DeviceFacts& device() { return settings_.device; }
  RecordingUrlOpener& browser() override { return browser_; }
  HttpClient& http() override { return http_; }

 private:
  class ScreenInput final : public InputSource {
   public:
    explicit ScreenInput(const HeadlessDisplay& display) : display_(display) {}
    void beforeFrame(World& world, uint64_t frame, double frameTime) override;

   private:
    const HeadlessDisplay& display_;
  };

  HeadlessPlatformSettings settings_;
  FixedStepClock clock_;
  HeadlessDisplay display_;
  ScreenInput input_;
  NullAudioDevice audio_;
  RecordingUrlOpener browser_;
  LazyHttpClient http_;
};

}  // namespace engine
