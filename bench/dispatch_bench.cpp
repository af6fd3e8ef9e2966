// Broadcasting a trigger value to the controllers of a run.
//
// Counter: "ns_per_controller" (one broadcast over every registered live controller).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/lorekit_dispatch.h"
#include "waiting_controller.h"

namespace {

using namespace Brimwood::Lorekit;

// `controllers` controllers whose only sequence waits for a value that never comes, and as
// many controllers of an unloaded page: registered, then destroyed.
void buildWaitingPages(engine::World& world, int controllers) {
  for (int i = 0; i < controllers; ++i) addWaitingController(world, "page" + std::to_string(i));
  std::vector<engine::GameObject*> doomed;
  for (int i = 0; i < controllers; ++i) {
    auto* object = world.createObject("old");
    auto* controller = object->AddComponent<LorekitController>();
    controller->identifier = "old" + std::to_string(i);
    doomed.push_back(object);
  }
  world.step(1.0f / 30);
  for (auto* object : doomed) world.destroy(object);
  world.step(1.0f / 30);
}

void setPerController(benchmark::State& state, int controllers) {
  state.counters["ns_per_controller"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * controllers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One broadcast value reaching every waiting controller, with as many dead registrations
// left behind by destroyed controllers.
void BM_TriggerDispatch(benchmark::State& state) {
  engine::Runtime runtime;
  const int controllers = static_cast<int>(state.range(0));
  buildWaitingPages(runtime.world(), controllers);
  LorekitDispatch& dispatch = LorekitDispatch::of(runtime);
  const std::string value = "tap";
  for (auto _ : state) dispatch.Trigger(value, false);
  setPerController(state, controllers);
}
BENCHMARK(BM_TriggerDispatch)->Arg(10)->Arg(100);

// The same, each broadcast the first after a change (a page moved on), so that every
// controller's current trigger is asked again which values it heeds.
void BM_TriggerDispatchAfterChange(benchmark::State& state) {
  engine::Runtime runtime;
  const int controllers = static_cast<int>(state.range(0));
  buildWaitingPages(runtime.world(), controllers);
  LorekitDispatch& dispatch = LorekitDispatch::of(runtime);
  const std::string value = "tap";
  for (auto _ : state) {
    triggerInterestChanged();
    dispatch.Trigger(value, false);
  }
  setPerController(state, controllers);
}
BENCHMARK(BM_TriggerDispatchAfterChange)->Arg(10)->Arg(100);

}  // namespace
