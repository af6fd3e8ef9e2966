/*
 * Forwards each call to the dispatch, the sound manager or the log. The first two are looked up
 * from the runtime per call, so no pointer to them is kept here. For triggers the second argument
 * decides the addressing: false means every controller, a string is passed on as the identifier.
 */
#include "interaction/lorekit_actor.h"

#include "audio/lorekit_sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "lorekit/lorekit_dispatch.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitActor, "Brimwood.Lorekit.LorekitActor")

namespace Brimwood::Lorekit {

namespace {
const std::string kBareTrigger = "NOTHING";
}  // namespace

void LorekitActor::Trigger() {
  LorekitDispatch::of(runtime()).Trigger(kBareTrigger, false);
}

void LorekitActor::TriggerID(const std::string& aIdentifier) {
  LorekitDispatch::of(runtime()).Trigger(kBareTrigger, aIdentifier);
}

void LorekitActor::TriggerString(const std::string& aValue) {
  LorekitDispatch::of(runtime()).Trigger(aValue, false);
}

void LorekitActor::TriggerStringID(const std::string& aValue, const std::string& aIdentifier) {
  LorekitDispatch::of(runtime()).Trigger(aValue, aIdentifier);
}

void LorekitActor::PlaySound(const engine::AnimationEvent& aData) {
  auto* clip = dynamic_cast<engine::AudioClip*>(aData.objectReferenceParameter.get());
  // The cast gives null for an empty reference as well as for an object of another type, so one
  // test covers both.
  if (clip == nullptr) return;
  LorekitSoundManager::of(runtime()).PlaySound(clip, aData.stringParameter, aData.intParameter != 0,
                                               aData.floatParameter);
}

void LorekitActor::StopSoundEffect(const std::string& aChannel) {
  LorekitSoundManager::of(runtime()).StopSoundEffect(aChannel);
}

void LorekitActor::DebugLog(const std::string& aLog) {
  log().info(aLog);
}

// Looks before it adds, so repeated calls for one object share an actor. LorekitActor has no Start
// of its own, so the result can be used at once.
LorekitActor& actorOn(engine::GameObject& object) {
  if (auto* actor = object.GetComponent<LorekitActor>()) return *actor;
  return *object.AddComponent<LorekitActor>();
}

}  // namespace Brimwood::Lorekit
