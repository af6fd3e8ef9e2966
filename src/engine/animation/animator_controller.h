#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/resources/asset.h"

namespace engine {

struct AnimatorState {
  using Record = AnimatorState;
  static constexpr const char* RecordName = "AnimatorState";
  // The speeds a story file may give: 0 holds the pose; 100 plays a one-second clip three
  // times over in a frame at 30 frames a second, far past what can be seen.
  static constexpr float kMaxSpeed = 100;
  std::string name;
  Ref<AnimationClip> clip;  // by story path; none holds the object as it is
  float speed = 1;

  static void DeclareFields(FieldList<AnimatorState>& fields) {
    fields.stored<&AnimatorState::name>("name")
        .stored<&AnimatorState::clip>("clip")
        .stored<&AnimatorState::speed>("speed");
  }
};

// A way out of a state ("any": out of every state). Taken when its trigger is set (when it
// has one) and its exit time has passed (when it has one).
struct AnimatorTransition {
  using Record = AnimatorTransition;
  static constexpr const char* RecordName = "AnimatorTransition";
  static constexpr std::string_view AnyState = "any";
  std::string from;
  std::string to;
  std::string trigger;
  bool hasExitTime = false;
  float exitTime = 1;  // in passes of the state's clip: 1 when it first ends

  static void DeclareFields(FieldList<AnimatorTransition>& fields) {
    fields.stored<&AnimatorTransition::from>("from")
        .stored<&AnimatorTransition::to>("to")
        .stored<&AnimatorTransition::trigger>("trigger")
        .stored<&AnimatorTransition::hasExitTime>("hasExitTime")
        .stored<&AnimatorTransition::exitTime>("exitTime");
  }
};

// The states of an animator and the transitions between them, as a story file
// (`Animations/<name>.controller.json`, see docs/animation.md).
class AnimatorController : public DataAsset {
  ENGINE_CLASS(AnimatorController, DataAsset)
 public:
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;  // tried in this order

  // Index of the state of that name; -1 when there is none.
  int findState(std::string_view name) const;
  int defaultStateIndex() const;

  static void DeclareFields(FieldList<AnimatorController>& fields) {
    fields.stored<&AnimatorController::defaultState>("defaultState")
        .stored<&AnimatorController::states>("states")
        .stored<&AnimatorController::transitions>("transitions");
  }
  static bool ValidateLoaded(const AnimatorController& controller, LoadContext& context);
  static constexpr bool ValidatesPartlyLoaded = true;
};

}  // namespace engine
