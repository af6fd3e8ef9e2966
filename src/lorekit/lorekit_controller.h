#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "lorekit/lorekit_scene_loader.h"
#include "lorekit/lorekit_sequence.h"

namespace Brimwood::Lorekit {

// Plays a scene's sequences one after another, advancing the current one once per frame;
// destroys a finished sequence's root tree when its container asks for it (and pauses
// while the engine unloads what that freed), clones template sequences when their turn
// comes, and loads the next scene after the last one. Registers with the dispatch under
// `identifier` to receive trigger values.
class LorekitController : public engine::Behaviour {
  ENGINE_CLASS(LorekitController, engine::Behaviour)
 public:
  enum class SequenceBehavior : int32_t { DontDestroy = 0, Destroy = 1 };

  struct SequenceContainer {
    using Record = SequenceContainer;
    static constexpr const char* RecordName = "SequenceContainer";

    engine::Ref<LorekitSequence> sequence;
    bool instantiate = false;
    SequenceBehavior behavior = SequenceBehavior::DontDestroy;

    static void DeclareFields(engine::FieldList<SequenceContainer>& fields) {
      fields.stored<&SequenceContainer::sequence>("sequence")
          .stored<&SequenceContainer::instantiate>("instantiate")
          .stored<&SequenceContainer::behavior>("behavior");
    }
  };

  // Links a starting controller with the navigation menu on the scene object tagged
  // "UIController"; installed by the app shell. Returns the menu component, or null.
  using MenuLink = engine::Component* (*)(LorekitController& aController,
                                          engine::GameObject& aUIController);
  static void SetMenuLink(MenuLink aLink) { menuLink_ = aLink; }

  std::string identifier;
  // The content bundle of the next scene: when the story's bundles.json places that scene in
  // a bundle, it is fetched through `loader` instead of read from the story folder.
  std::string nextSceneAssetBundle;
  std::string nextSceneName;
  std::vector<SequenceContainer> allSequences;
  int32_t sequenceIndex = 0;
  bool unloadingAssets = false;
  engine::Ref<LorekitSceneLoader> loader;
  bool downloading = false;
  // The kept navigation menu when the scene has a UI controller object; otherwise the
  // loading screen's texts under the scene object named "LoadingCamera".
  engine::Ref<engine::Component> currentMenu;
  engine::Ref<engine::GameObject> failedText;
  engine::Ref<engine::GameObject> loadingText;

  void Trigger(const std::string& aValue) {
    if (LorekitSequence* sequence = currentSequence()) sequence->Trigger(aValue);
  }
  // Which values Trigger could act on now: those its current trigger heeds; none when no
  // trigger is current. Every change that may widen it bumps triggerInterestGeneration.
  TriggerInterest triggerInterest() const {
    LorekitSequence* sequence = currentSequence();
    LorekitTrigger* trigger = sequence != nullptr ? sequence->currentTrigger() : nullptr;
    return trigger != nullptr ? trigger->valueInterest() : TriggerInterest::none();
  }
  // Called each time a fetch of the next scene has failed, before it is tried again, when
  // the scene has a kept menu: the app shell shows its failed-connection text. Without a
  // menu the controller hides `loadingText` and shows `failedText` itself. The controller logs and
  // traces the failure itself, whether a handler is set or not.
  using FailedConnectionHandler = void (*)(LorekitController& aController);
  static void SetFailedConnectionHandler(FailedConnectionHandler aHandler);

  // A failed fetch is tried again after this many seconds of game time, doubling with each
  // failure in a row up to the longest pause.
  static constexpr float FIRST_RETRY_SECONDS = 1.0f;
  static constexpr float LONGEST_RETRY_SECONDS = 30.0f;

  void GotoNextScene();
  // Ends the scene early and moves to the given scene. When nothing is left to destroy and
  // no unload is under way, the scene changes at once: the caller (the navigation menu)
  // has already shown its loading view.
  void ForceSceneChange(const std::string& aSceneName, const std::string& aAssetBundle);
  void HandleSequenceInstantiation();
  engine::Routine UnloadSequence();

  static void DeclareFields(engine::FieldList<LorekitController>& fields) {
    fields.stored<&LorekitController::identifier>("identifier")
        .stored<&LorekitController::nextSceneAssetBundle>("nextSceneAssetBundle")
        .stored<&LorekitController::nextSceneName>("nextSceneName")
        .stored<&LorekitController::allSequences>("allSequences")
        .runtime<&LorekitController::sequenceIndex>("sequenceIndex")
        .runtime<&LorekitController::unloadingAssets>("unloadingAssets")
        .runtime<&LorekitController::loader>("loader")
        .runtime<&LorekitController::downloading>("downloading")
        .runtime<&LorekitController::currentMenu>("currentMenu")
        .runtime<&LorekitController::failedText>("failedText")
        .runtime<&LorekitController::loadingText>("loadingText");
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  LorekitSequence* currentSequence() const {
    if (sequenceIndex < 0 || static_cast<size_t>(sequenceIndex) >= allSequences.size())
      return nullptr;
    return allSequences[static_cast<size_t>(sequenceIndex)].sequence.get();
  }
  void instantiateCurrentTemplate();
  bool nextSceneIsInBundle() const;
  void followFetch();
  void showFailedConnection();

  double retryAt_ = 0;
  float retryDelay_ = FIRST_RETRY_SECONDS;
  bool retryWaiting_ = false;
  void linkMenu();
  static inline MenuLink menuLink_ = nullptr;
};

}  // namespace Brimwood::Lorekit

template <>
struct engine::EnumNames<Brimwood::Lorekit::LorekitController::SequenceBehavior> {
  using E = Brimwood::Lorekit::LorekitController::SequenceBehavior;
  static constexpr std::array<std::pair<std::string_view, E>, 2> values{
      {{"DontDestroy", E::DontDestroy}, {"Destroy", E::Destroy}}};
};
