// The per-frame cost of a page: a controller whose sequence waits on a trigger, many
// components with per-frame steps, and routines waiting frame after frame.

#include <benchmark/benchmark.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "lorekit/actions/test_debug_log.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/lorekit_script_data.h"
#include "lorekit/triggers/wait_for_seconds.h"
#include "lorekit/triggers/wait_for_string.h"

namespace {

// Gives one object both kinds of per-frame work: an Update that shifts it, and a routine, launched
// from Start, that turns it by one.
class Spinner : public engine::Behaviour {
  ENGINE_CLASS(Spinner, engine::Behaviour)
 public:
  engine::Routine spin() {
    // The loop has no exit; the co_await hands control back after each turn, and without it the
    // first resume would never return.
    for (;;) {
      transform().localRotation += 1;
      co_await engine::NextFrame{};
    }
  }

 protected:
  void Start() override { StartRoutine(spin()); }
  void Update() override { transform().localPosition.x += 0.01f; }
};

}  // namespace

// Stands at global scope, so the unnamed namespace closes before it and reopens after; Spinner
// stays visible throughout this file.
ENGINE_DEFINE_CLASS(Spinner, "BenchSpinner")

namespace {

using namespace Brimwood::Lorekit;

// Times whole world steps with one waiting controller and range(0) spinners, so the controller's
// fixed cost weighs less per item as the count grows.
void BM_FrameStep(benchmark::State& state) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto script = std::make_unique<LorekitScriptData>();
  auto wait = std::make_unique<WaitForString>();
  wait->stringToWaitFor = "never";
  script->scriptEvents.push_back(std::move(wait));
  world.resources().add(scriptResourcePath("bench"), std::move(script));
  auto* sequenceObject = world.createObject("page");
  auto* sequence = sequenceObject->AddComponent<LorekitSequence>();
  sequence->assetGUID = "bench";
  auto* controller = world.createObject("controller")->AddComponent<LorekitController>();
  controller->identifier = "bench";
  controller->allSequences = {{sequence}};
  for (int64_t i = 0; i < state.range(0); ++i) world.createObject("toy")->AddComponent<Spinner>();
  // One untimed step lets start-up work happen before measuring.
  world.step(1.0f / 30);
  for (auto _ : state) world.step(1.0f / 30);
  // Items are spinner steps: 50 iterations with 100 spinners count as 5000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameStep)->Arg(10)->Arg(100)->Arg(1000);

// A script that runs many actions back to back in one frame.
void BM_SequenceUpdateActions(benchmark::State& state) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  auto* sequence = world.createObject("page")->AddComponent<LorekitSequence>();
  for (auto _ : state) {
    // Building the script and initializing the sequence stay off the clock; only SequenceUpdate is
    // timed.
    state.PauseTiming();
    auto script = std::make_unique<LorekitScriptData>();
    for (int i = 0; i < 1000; ++i) {
      auto seconds = std::make_unique<WaitForSeconds>();
      seconds->secondsToWait = -1;  // passes at once
      script->scriptEvents.push_back(std::move(seconds));
    }
    world.resources().add(scriptResourcePath("run"), std::move(script));
    // The same sequence serves every round, so the flag and position left by the previous run are
    // reset before Initialize.
    sequence->alreadyInitialized = false;
    sequence->eventIndex = 0;
    sequence->assetGUID = "run";
    sequence->Initialize();
    state.ResumeTiming();
    benchmark::DoNotOptimize(sequence->SequenceUpdate());
  }
  // The factor must match the number of events built per round above.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SequenceUpdateActions);

}  // namespace
