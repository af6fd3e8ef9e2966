/*
 * Checks the actor component that animation clips call into. Most calls go in by operation name
 * with an animation event, the way a clip makes them, and the effect is read from the world's
 * trace records or its log. Trigger calls leave a value and perhaps a controller; sound calls
 * leave the clip, channel, loop flag and volume. Every case in a table gets its own world, so its
 * records start empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/reflection/operation.h"
#include "engine/render/sprite.h"
#include "interaction/interaction_fixture.h"
#include "interaction/lorekit_actor.h"

namespace {

using Brimwood::Lorekit::LorekitActor;
using interaction_test::InteractionWorld;

// The integer comes before the float here, so a call that needs only a volume still has to give
// the integer.
engine::AnimationEvent event(std::string functionName, std::string text, int32_t integer = 0,
                             float number = 0, engine::Ref<engine::Object> object = {}) {
  engine::AnimationEvent made;
  made.functionName = std::move(functionName);
  made.stringParameter = std::move(text);
  made.floatParameter = number;
  made.intParameter = integer;
  made.objectReferenceParameter = object;
  return made;
}

struct ActorWorld : InteractionWorld {
  LorekitActor* actor = world.createObject("Actor")->AddComponent<LorekitActor>();

  // Calls an operation by name, as an animation event of the actor's clips does.
  void animationEvent(const engine::AnimationEvent& call) {
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(engine::invokeOperation(*actor, call)) << call.functionName;
  }
  engine::AudioClip* clip() { return sound_test::addConstantClip(world, "chime", 0.5f, 1.0f); }
};

struct TriggerCase {
  const char* functionName;
  std::string stringParameter;
  nlohmann::json expected;  // the trace record's value and controller
};

TEST(LorekitActor, AnimationEventsSendTriggerValues) {
  const std::vector<TriggerCase> cases{
      {"Trigger", "ignored", {{"value", "NOTHING"}}},
      {"TriggerID", "page-2", {{"value", "NOTHING"}, {"controller", "page-2"}}},
      {"TriggerString", "door", {{"value", "door"}}},
  };
  for (const TriggerCase& c : cases) {
    SCOPED_TRACE(c.functionName);
    ActorWorld w;
    w.animationEvent(event(c.functionName, c.stringParameter));
    ASSERT_EQ(w.trace.records.size(), 1u);
    nlohmann::json record = w.trace.records[0];
    // These are common to the records and not part of the case. What is left is compared whole, so
    // a controller that should not be there fails too.
    for (const char* common : {"frame", "time", "type"}) record.erase(common);
    EXPECT_EQ(record, c.expected);
  }
}

TEST(LorekitActor, TriggerStringIDAddressesOneController) {
  ActorWorld w;
  // Called directly, since it takes two texts and an event carries one.
  w.actor->TriggerStringID("door", "page-2");
  ASSERT_EQ(w.trace.records.size(), 1u);
  EXPECT_EQ(w.trace.records[0].at("value"), "door");
  EXPECT_EQ(w.trace.records[0].at("controller"), "page-2");
}

struct SoundCase {
  const char* name;
  int32_t intParameter;
  bool loop;
};

// The event's integer serves as the loop flag, so -1 loops just as 1 and 2 do; its float is the
// volume.
TEST(LorekitActor, PlaySoundLoopsForAnyIntegerButZero) {
  const std::vector<SoundCase> cases{{"two loops", 2, true},
                                     {"one loops", 1, true},
                                     {"minus one loops", -1, true},
                                     {"zero plays once", 0, false}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    ActorWorld w;
    w.animationEvent(event("PlaySound", "sfx", c.intParameter, 0.25f, w.clip()));
    ASSERT_EQ(w.valuesOf("sound", "clip"), (std::vector<std::string>{"chime"}));
    EXPECT_EQ(w.valuesOf("sound", "channel"), (std::vector<std::string>{"sfx"}));
    EXPECT_EQ(w.trace.records[0].at("loop"), c.loop);
    EXPECT_EQ(w.trace.records[0].at("volume"), 0.25);
  }
}

TEST(LorekitActor, PlaySoundIgnoresAnythingButALiveClip) {
  ActorWorld w;
  // A living object of the wrong type: the reference is valid, but it is not a clip.
  engine::Object* picture =
      w.world.resources().add("Sprites/sky", std::make_unique<engine::Sprite>());
  engine::AudioClip* gone = w.clip();
  // Taken while the clip is alive, so that after the release it is a reference to something gone,
  // unlike the empty one in the list below.
  engine::Ref<engine::Object> goneRef(gone);
  w.world.resources().Release(gone);
  ASSERT_FALSE(goneRef);
  engine::LogCapture log(w.runtime.log());
  for (engine::Ref<engine::Object> object :
       {engine::Ref<engine::Object>(picture), engine::Ref<engine::Object>(), goneRef}) {
    w.animationEvent(event("PlaySound", "sfx", 1, 1.0f, object));
  }
  EXPECT_TRUE(w.trace.records.empty());
  // Such events are passed over silently, without even a warning.
  EXPECT_TRUE(log.lines().empty());
}

TEST(LorekitActor, StopSoundEffectAndDebugLogForward) {
  ActorWorld w;
  w.actor->PlaySound(event("PlaySound", "sfx", 1, 1.0f, w.clip()));
  engine::LogCapture log(w.runtime.log());
  w.animationEvent(event("StopSoundEffect", "sfx"));
  w.animationEvent(event("DebugLog", "the bear waves"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "the bear waves"));
  // The world's own recorder does not collect stop records. This one starts after the first stop,
  // so it holds just the one from the direct call below.
  sound_test::TraceRecorder stops{w.runtime, {"sound_stop"}};
  w.actor->StopSoundEffect("sfx");
  ASSERT_EQ(stops.records.size(), 1u);
  EXPECT_EQ(stops.records[0].at("channel"), "sfx");
}

}  // namespace
