// Reading a 16 MiB story file: a scene of one long list of small objects, the shape that made
// the parser with a callback quadratic. The time per read is what a story that large costs at
// its check; the reading must stay linear in the size (bytes per second about the same at any
// size).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/resources/story_json.h"

namespace {

std::string sceneOfSize(std::size_t bytes) {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; text.size() < bytes; ++i) {
    if (i > 0) text += ",\n";
    text += R"(  {"name": "Star )" + std::to_string(i) +
            R"(", "localPosition": {"x": 1.5, "y": -2.25}, "components": []})";
  }
  text += "\n]}\n";
  return text;
}

void BM_ReadStoryJson(benchmark::State& state) {
  const std::string text = sceneOfSize(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    auto parsed = engine::parseJsonFile(text, "scenes/Big.json");
    if (!parsed) state.SkipWithError(parsed.error().message.c_str());
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadStoryJson)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
