#include <gtest/gtest.h>

#include <sstream>

#include "engine/runtime/runtime.h"
#include "lorekit/lorekit_dispatch.h"
#include "lorekit/spine_fixture.h"
#include "lorekit/triggers/wait_for_seconds.h"
#include "lorekit/triggers/wait_for_string.h"

namespace {

// Registers a controller held by the test while it handles a value.
class RegisteringTrigger : public Brimwood::Lorekit::LorekitTrigger {
  ENGINE_CLASS(RegisteringTrigger, Brimwood::Lorekit::LorekitTrigger)
 public:
  static inline Brimwood::Lorekit::LorekitController* toRegister = nullptr;
  void ActivateTrigger(const std::string*) override {
    if (toRegister != nullptr)
      Brimwood::Lorekit::LorekitDispatch::of(runtime()).RegisterController(*toRegister);
    toRegister = nullptr;
  }
};

}  // namespace

ENGINE_DEFINE_CLASS(RegisteringTrigger, "DispatchTestRegisteringTrigger")

namespace {

using namespace spine_test;
using Brimwood::Lorekit::LorekitController;
using Brimwood::Lorekit::LorekitDispatch;
using Brimwood::Lorekit::LorekitEvent;
using Brimwood::Lorekit::LorekitSequence;
using Brimwood::Lorekit::WaitForSeconds;
using Brimwood::Lorekit::WaitForString;

// A controller: sequences separated by "/", each a list of awaited values; every value is
// a WaitForString followed by a record of "<controller>:<value>". "~" waits two frames
// (a WaitForSeconds) instead.
// Steps: a word broadcasts it, "|" steps a frame.
// Transcript: what was recorded in each frame, each frame closed by "|".
struct BroadcastCase {
  const char* name;
  std::vector<std::string> controllers;
  std::string steps;
  std::string transcript;
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

std::string play(const BroadcastCase& c) {
  journal().clear();
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  for (size_t i = 0; i < c.controllers.size(); ++i) {
    auto* controller = world.createObject("controller")->AddComponent<LorekitController>();
    controller->identifier = "c" + std::to_string(i);
    std::istringstream sequences(c.controllers[i]);
    int n = 0;
    for (std::string sequence; std::getline(sequences, sequence, '/'); ++n) {
      const std::string guid = controller->identifier + "-" + std::to_string(n);
      std::vector<std::unique_ptr<LorekitEvent>> script;
      for (const std::string& value : words(sequence)) {
        if (value == "~") {
          auto wait = std::make_unique<WaitForSeconds>();
          wait->secondsToWait = 1.5f * kFrame;
          script.push_back(std::move(wait));
        } else {
          auto wait = std::make_unique<WaitForString>();
          wait->stringToWaitFor = value;
          script.push_back(std::move(wait));
        }
        script.push_back(record(std::to_string(i) + ":" + value));
      }
      addScript(world, guid, std::move(script));
      controller->allSequences.push_back({addSequence(world, guid, guid)});
    }
  }
  std::string transcript;
  for (const std::string& step : words(c.steps)) {
    if (step != "|") {
      LorekitDispatch::of(runtime).Trigger(step, false);
      continue;
    }
    journal().clear();
    world.step(kFrame);
    for (const std::string& line : journal()) transcript += line;
    transcript += "|";
  }
  return transcript;
}

// The dispatch passes over controllers whose trigger would ignore a value; these are the
// moments at which what a trigger heeds changes.
TEST(Dispatch, EveryValueThatCanChangeATriggerReachesIt) {
  const BroadcastCase cases[] = {
      {"the sequence's next trigger hears its own value", {"a b"}, "| x a | b |", "|0:a|0:b|"},
      {"a trigger after a timed one hears its value", {"~ b"}, "| x | b |", "|0:~|0:b|"},
      {"the controller's next sequence hears its own value", {"a/b"}, "| x a | b |", "|0:a|0:b|"},
      {"a later value replaces a matching one before the check", {"a"}, "| a x | a |", "||0:a|"},
      {"a repeated value still passes", {"a"}, "| a a |", "|0:a|"},
      {"each controller hears only what it waits for", {"a", "b"}, "| b | x | a |", "|1:b||0:a|"},
  };
  // In the fourth case "a x" leaves x as the last value when the second frame checks, so that
  // frame records nothing; the lone a then passes in the third, giving "||0:a|".
  for (const BroadcastCase& c : cases) EXPECT_EQ(play(c), c.transcript) << c.name;
}

// A controller that registers another while it handles a value: the walk over the
// controllers goes on over the list as it was, and the new one hears the values after.
TEST(Dispatch, AControllerRegisteredDuringABroadcastHearsTheValuesAfterIt) {
  engine::Runtime runtime;
  engine::World& world = runtime.world();
  addScript(world, "registers", events(std::make_unique<RegisteringTrigger>()));
  auto* first = world.createObject("first")->AddComponent<LorekitController>();
  first->identifier = "first";
  first->allSequences = {{addSequence(world, "registers", "registers")}};
  world.step(kFrame);

  addScript(world, "gate", events(std::make_unique<GateTrigger>()));
  LorekitSequence* gated = addSequence(world, "gate", "gate");
  gated->Initialize();
  auto* late = world.createObject("late")->AddComponent<LorekitController>();
  late->identifier = "late";
  late->allSequences = {{gated}};
  RegisteringTrigger::toRegister = late;

  LorekitDispatch::of(runtime).Trigger("go", false);
  LorekitDispatch::of(runtime).Trigger("again", false);
  auto* gate = static_cast<GateTrigger*>(gated->currentTrigger());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->received, (std::vector<std::string>{"again"}));
  EXPECT_EQ(LorekitDispatch::of(runtime).allControllers().size(), 2u);
}

}  // namespace
