// Two runs in one process: each world reaches its own runtime's dispatch and sound manager,
// whichever runtime is current while it steps.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/actions/play_sound.h"
#include "audio/lorekit_sound_manager.h"
#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_dispatch.h"
#include "lorekit/spine_fixture.h"

namespace {

using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitDispatch;
using Brimwood::Lorekit::LorekitSoundManager;
using namespace spine_test;

// A page whose controller waits for "open", then plays narration on `channel`.
struct Page {
  explicit Page(const std::string& channel) {
    auto narration = std::make_unique<Brimwood::Lorekit::PlaySound>();
    narration->channel = channel;
    addScript(world, "page", events(std::make_unique<GateTrigger>(), std::move(narration)));
    controller = world.createObject("controller")->AddComponent<LorekitController>();
    controller->identifier = "page";
    controller->allSequences = {{addSequence(world, "sequence", "page")}};
    world.setActiveSceneName("01_Intro", 0);
  }

  engine::Runtime runtime;
  // A reference into the runtime above, which must stay declared first because members are
  // initialised in declaration order.
  engine::World& world = runtime.world();
  LorekitController* controller = nullptr;
};

// Goes through `of` with the given runtime, so the answer does not depend on which runtime is
// current.
bool hasChannel(engine::Runtime& runtime, const std::string& channel) {
  return LorekitSoundManager::of(runtime).audioChannels.contains(channel);
}

TEST(SideBySideRuntimes, EachWorldsControllerAndSoundsStayInItsOwnRuntime) {
  Page a("voiceA");
  Page b("voiceB");
  {
    // The worst case for a run that looked for "the" runtime: the other one is current.
    engine::Runtime::Scope other(b.runtime);
    a.world.step(kFrame);
  }
  {
    engine::Runtime::Scope other(a.runtime);
    b.world.step(kFrame);
  }
  for (Page* page : {&a, &b}) {
    const auto& registered = LorekitDispatch::of(page->runtime).allControllers();
    ASSERT_EQ(registered.size(), 1u);
    // The count alone would miss a mix-up: with the scopes crossed, controllers registered with
    // the current runtime would land in each other's dispatch, still one apiece. The pointer tells
    // them apart.
    EXPECT_EQ(registered[0].second.get(), page->controller);
  }

  // Only a's gate is opened, so b's page must stay silent even though b's runtime is current
  // during the next step.
  LorekitDispatch::of(a.runtime).Trigger("open", false);
  {
    engine::Runtime::Scope other(b.runtime);
    a.world.step(kFrame);
  }
  EXPECT_TRUE(hasChannel(a.runtime, "voiceA"));
  EXPECT_EQ(a.world.find("LorekitSoundManager"), LorekitSoundManager::of(a.runtime).gameObject());
  EXPECT_EQ(b.world.find("LorekitSoundManager"), nullptr) << "b's page has played nothing yet";

  LorekitDispatch::of(b.runtime).Trigger("open", false);
  // Both Scopes above have ended, so neither world is stepped under one. Stepping a as well gives
  // a stray "voiceB" the chance to turn up there before the checks.
  b.world.step(kFrame);
  a.world.step(kFrame);
  EXPECT_TRUE(hasChannel(b.runtime, "voiceB"));
  EXPECT_FALSE(hasChannel(b.runtime, "voiceA"));
  EXPECT_FALSE(hasChannel(a.runtime, "voiceB"));
  EXPECT_EQ(LorekitSoundManager::of(b.runtime).gameObject()->world(), &b.world);
}

#ifndef NDEBUG
TEST(SideBySideRuntimes, DebugBuildsRefuseAStaticCallMadeInAFrameOfAnotherRuntimesWorld) {
  Page a("voiceA");
  engine::Runtime b;
  engine::Runtime::Scope other(b);
  auto* host = a.world.createObject("host")->AddComponent<engine::Behaviour>();
  std::string refused;
  // The string is passed as a parameter, not captured: the lambda is a temporary that dies with
  // this statement, while the coroutine resumes later and keeps its parameters in its own frame.
  host->StartRoutine([](std::string& out) -> engine::Routine {
    // Moves the call into a.world.step below, which runs while b is current.
    co_await engine::NextFrame{};
    try {
      LorekitDispatch::GetInstance();
    } catch (const std::logic_error& e) {
      out = e.what();
    }
  }(refused));
  a.world.step(kFrame);
  // If nothing is thrown, the string is still empty and this comparison fails.
  EXPECT_EQ(refused,
            "LorekitDispatch::GetInstance was called in a frame of a world whose runtime is not "
            "current");
}
#endif

}  // namespace
