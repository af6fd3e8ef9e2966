// The steady frame of a large page, and its parts one at a time. The page: groups of ten
// scene objects under a parent, every object with a component; one in ten of those steps
// each frame, one in ten hosts a routine that waits frame after frame, the rest have no
// per-frame work. One controller in a hundred objects waits on a trigger value.
//
// Counters: "ns_per_object" (the whole frame over every scene object), and for the single
// parts "ns_per_component" and "ns_per_routine".

#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"
#include "waiting_controller.h"

namespace {

// Has a per-frame step.
class Ticker : public engine::Behaviour {
  ENGINE_CLASS(Ticker, engine::Behaviour)
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

// Hosts a routine that waits for the next frame, again and again.
class Waiter : public engine::Behaviour {
  ENGINE_CLASS(Waiter, engine::Behaviour)
 public:
  int steps = 0;
  engine::Routine loop() {
    for (;;) {
      ++steps;
      co_await engine::NextFrame{};
    }
  }

 protected:
  void Start() override { StartRoutine(loop()); }
};

// Data only: no per-frame work.
class Prop : public engine::Behaviour {
  ENGINE_CLASS(Prop, engine::Behaviour)
 public:
  float weight = 1;
};

}  // namespace

ENGINE_DEFINE_CLASS(Ticker, "BenchTicker")
ENGINE_DEFINE_CLASS(Waiter, "BenchWaiter")
ENGINE_DEFINE_CLASS(Prop, "BenchProp")

namespace {

struct PageMix {
  int tickerEvery = 0;  // 0: none
  int waiterEvery = 0;
  int controllerEvery = 0;
};

void buildPage(engine::World& world, int64_t objects, const PageMix& mix) {
  engine::GameObject* group = nullptr;
  for (int64_t i = 0; i < objects; ++i) {
    if (i % 10 == 0) group = world.createObject("group");
    auto child = std::make_unique<engine::GameObject>("item");
    engine::GameObject* item = group->addChild(std::move(child));
    if (mix.tickerEvery != 0 && i % mix.tickerEvery == 0) {
      item->AddComponent<Ticker>();
    } else if (mix.waiterEvery != 0 && (i + 1) % mix.waiterEvery == 0) {
      item->AddComponent<Waiter>();
    } else {
      item->AddComponent<Prop>();
    }
    if (mix.controllerEvery != 0 && i % mix.controllerEvery == 0)
      addWaitingController(world, "page" + std::to_string(i));
  }
}

void runFrames(benchmark::State& state, engine::World& world, double perFrameItems,
               const char* counter) {
  for (int i = 0; i < 3; ++i) world.step(1.0f / 30);  // past every Start
  for (auto _ : state) world.step(1.0f / 30);
  state.counters[counter] =
      benchmark::Counter(static_cast<double>(state.iterations()) * perFrameItems,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole page: 10 % stepping, 10 % routines, 1 % controllers, the rest data only.
void BM_PageFrame(benchmark::State& state) {
  engine::Runtime runtime;
  buildPage(runtime.world(), state.range(0), {10, 10, 100});
  runFrames(state, runtime.world(), static_cast<double>(state.range(0)), "ns_per_object");
}
BENCHMARK(BM_PageFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// Every object steps each frame.
void BM_UpdatePass(benchmark::State& state) {
  engine::Runtime runtime;
  buildPage(runtime.world(), state.range(0), {1, 0, 0});
  runFrames(state, runtime.world(), static_cast<double>(state.range(0)), "ns_per_component");
}
BENCHMARK(BM_UpdatePass)->Arg(10000);

// No object has per-frame work: the frame should cost the same whatever their number.
void BM_IdleComponents(benchmark::State& state) {
  engine::Runtime runtime;
  buildPage(runtime.world(), state.range(0), {0, 0, 0});
  runFrames(state, runtime.world(), static_cast<double>(state.range(0)), "ns_per_component");
}
BENCHMARK(BM_IdleComponents)->Arg(1000)->Arg(10000);

// Every object hosts one routine.
void BM_Routines(benchmark::State& state) {
  engine::Runtime runtime;
  buildPage(runtime.world(), state.range(0), {0, 1, 0});
  runFrames(state, runtime.world(), static_cast<double>(state.range(0)), "ns_per_routine");
}
BENCHMARK(BM_Routines)->Arg(1000);

}  // namespace
