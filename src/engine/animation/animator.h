#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/played_assets.h"
#include "engine/scene/component.h"

namespace engine {

// Plays a scene object's animations through the states of its controller. Holds trigger
// parameters: one-shot flags that stay set until a transition consumes them (or they are
// reset), so a trigger set twice before that is consumed once.
//
// Each Update, in this order:
//   1. with no state yet, enters the controller's default state;
//   2. takes the first transition (in the controller's order) out of the current state or
//      from "any" whose trigger is set and whose exit time has passed, consuming the trigger,
//      and enters its state: the state's clip from time 0;
//   3. advances the clip by deltaTime x the state's speed, fires the events passed and poses
//      the object.
// A trigger counts from the frame after the one it was set in, whatever ran first in that
// frame: set during frame N (or before frame N+1 begins), its transition shows in frame N+1.
class Animator : public Behaviour {
  ENGINE_CLASS(Animator, Behaviour)
 public:
  Ref<AnimatorController> controller;

  void SetTrigger(std::string_view triggerName);
  void ResetTrigger(std::string_view triggerName);
  bool IsTriggerSet(std::string_view triggerName) const;
  // True when the trigger was set; clears it. Called by the transition that uses it.
  bool ConsumeTrigger(std::string_view triggerName);

  // The state played; empty before the first Update or without a controller.
  std::string_view currentStateName() const;
  // Plays the current state's clip; scrubbing it or changing its speed lasts until the next
  // state is entered.
  ClipPlayer& player() { return player_; }

  static void DeclareFields(FieldList<Animator>& fields) {
    fields.stored<&Animator::controller>("controller")
        .runtime<&Animator::setTriggers_>("setTriggers")
        .runtime<&Animator::playing_>("playingController")
        .runtime<&Animator::currentState_>("currentState")
        .runtime<&Animator::playedAssets_>("playedAssets");
  }

 protected:
  void Update() override;

 private:
  struct SetTriggerEntry {
    std::string name;
    uint64_t frame;  // the frame it was set in
  };
  std::vector<SetTriggerEntry>::iterator findTrigger(std::string_view triggerName);
  std::vector<SetTriggerEntry>::const_iterator findTrigger(std::string_view triggerName) const;
  uint64_t currentFrame() const;
  // Whether the transition may be taken now; consumes its trigger when it is.
  bool takes(const AnimatorTransition& transition);
  void enterState(const AnimatorController& controller, int stateIndex);

  // Few triggers are ever set at once; a list keeps lookups cheap and allocation-free.
  std::vector<SetTriggerEntry> setTriggers_;
  Ref<AnimatorController> playing_;  // the controller whose state currentState_ is
  int currentState_ = -1;
  ClipPlayer player_;
  PlayedAssets playedAssets_{&controller};
};

}  // namespace engine
