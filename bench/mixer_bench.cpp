// Mixer throughput: 32 looping players at 48 kHz stereo, with one-shots coming and going.
// "realtime_factor" is seconds of audio mixed per second of wall time on one core.
// Clips are converted to the mixer's rate as loading a story's sounds does, unless a case
// says it resamples live (clips handed to the mixer at their own rate).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/clip_resampler.h"
#include "engine/audio/mix_kernels.h"
#include "engine/audio/mixer.h"

namespace {

using engine::AudioClipData;
using engine::Mixer;
using engine::PlayerId;
using engine::resampleClip;

std::shared_ptr<const AudioClipData> tone(int rate, int channels, double seconds, double hz) {
  AudioClipData clip;
  clip.name = "tone";
  clip.sampleRate = rate;
  clip.channels = channels;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  clip.samples.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      clip.samples[i * channels + c] =
          static_cast<float>(0.1 * std::sin(2.0 * std::numbers::pi * hz * (c + 1) * i / rate));
    }
  }
  return std::make_shared<const AudioClipData>(std::move(clip));
}

enum class Loading { AtMixerRate, Live };

void mixThirtyTwoVoices(benchmark::State& state, const std::vector<int>& rates,
                        Loading loading = Loading::AtMixerRate) {
  Mixer mixer;
  const auto load = [&](std::shared_ptr<const AudioClipData> clip) {
    return loading == Loading::Live ? clip : resampleClip(std::move(clip), mixer.outputRate()).clip;
  };
  std::vector<std::shared_ptr<const AudioClipData>> clips;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    clips.push_back(
        load(tone(rates[i], 1 + static_cast<int>(i % 2), 1.5 + 0.25 * i, 200.0 + 30 * i)));
  }
  const auto blip = load(tone(44100, 1, 0.1, 880.0));
  std::vector<PlayerId> players;
  for (int i = 0; i < 32; ++i) {
    const PlayerId id = mixer.createPlayer();
    mixer.setClip(id, clips[i % clips.size()]);
    mixer.setLoop(id, true);
    mixer.setVolume(id, 0.8f);
    mixer.play(id);
    players.push_back(id);
  }
  const auto block = static_cast<std::size_t>(state.range(0));
  std::vector<float> out(2 * block);
  std::size_t iteration = 0;
  for (auto _ : state) {
    // A one-shot every few blocks keeps several of them overlapping the loops.
    if (iteration % 4 == 0) mixer.playOneShot(players[(iteration / 4) % players.size()], blip);
    ++iteration;
    mixer.render(out.data(), block);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double audioSeconds =
      static_cast<double>(state.iterations()) * static_cast<double>(block) / mixer.outputRate();
  state.counters["realtime_factor"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
  state.SetLabel(engine::bestMixPath() == engine::MixPath::Avx2 ? "avx2" : "scalar");
}

// Mostly output-rate clips, as a page's sound usually is, with some resampled ones.
void BM_Mixer32VoicesMixedRates(benchmark::State& state) {
  mixThirtyTwoVoices(state, {48000, 48000, 44100, 48000, 22050, 48000, 96000, 48000});
}
BENCHMARK(BM_Mixer32VoicesMixedRates)->Arg(800)->Arg(256);

// Every clip at another rate than the mixer's: converted once when loaded.
void BM_Mixer32VoicesAllResampled(benchmark::State& state) {
  mixThirtyTwoVoices(state, {44100, 22050, 32000, 44100});
}
BENCHMARK(BM_Mixer32VoicesAllResampled)->Arg(800);

// The same clips handed to the mixer at their own rates: interpolated on every render.
void BM_Mixer32VoicesAllResampledLive(benchmark::State& state) {
  mixThirtyTwoVoices(state, {44100, 22050, 32000, 44100}, Loading::Live);
}
BENCHMARK(BM_Mixer32VoicesAllResampledLive)->Arg(800);

}  // namespace
