/*
 * Steps through a list of sequences, one container at a time, and then leaves for the next scene,
 * either directly or through a bundle fetch that is retried until it succeeds. sequenceIndex is
 * the shared position: an index past the end means the sequences are over, and a container with an
 * empty reference counts as finished. unloadingAssets and downloading each hold Update back from
 * the sequences while other work runs. Changes to the index or to the current sequence are
 * followed by triggerInterestChanged(), since the dispatch caches what each controller heeds.
 */
#include "lorekit/lorekit_controller.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_dispatch.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitController, "Brimwood.Lorekit.LorekitController")

namespace Brimwood::Lorekit {
namespace {

LorekitController::FailedConnectionHandler failedConnectionHandler = nullptr;

}  // namespace

void LorekitController::SetFailedConnectionHandler(FailedConnectionHandler aHandler) {
  failedConnectionHandler = aHandler;
}

void LorekitController::Start() {
  // Without a loader class the loader stays empty, and GotoNextScene then loads the scene directly
  // even if it is in a bundle.
  if (const engine::ClassInfo* loaderClass = LorekitSceneLoader::LoaderClass()) {
    loader = gameObject()->GetComponent<LorekitSceneLoader>();
    if (!loader)
      loader = static_cast<LorekitSceneLoader*>(gameObject()->AddComponent(*loaderClass));
  }
  sequenceIndex = 0;
  LorekitDispatch::of(runtime()).RegisterController(*this);
  std::vector<SequenceContainer> kept;
  for (auto& container : allSequences) {
    if (!container.sequence) continue;
    // A template is not initialized itself; its clone is, when its turn comes.
    if (!container.instantiate) container.sequence->Initialize();
    kept.push_back(container);
  }
  if (kept.size() < allSequences.size()) allSequences = std::move(kept);
  triggerInterestChanged();
  linkMenu();
  // The page after this one is known from the start: its pictures decode while this one plays.
  world()->prepareScene(nextSceneName);
  if (allSequences.empty()) {
    GotoNextScene();
    return;
  }
  if (allSequences.front().instantiate) instantiateCurrentTemplate();
}

void LorekitController::Update() {
  if (downloading) {
    followFetch();
    return;
  }
  // The index stays past the end once the last sequence is over, so this also keeps a finished
  // controller idle.
  if (sequenceIndex < 0 || static_cast<size_t>(sequenceIndex) >= allSequences.size() ||
      unloadingAssets)
    return;
  LorekitSequence* current = allSequences[static_cast<size_t>(sequenceIndex)].sequence.get();
  // A container whose sequence is gone (a template without a sequence on its root, or a
  // sequence destroyed by other means) counts as finished.
  if (current != nullptr && !current->SequenceUpdate()) return;
  // The sequence may have ended the scene itself (a forced scene change from a script).
  if (static_cast<size_t>(sequenceIndex) >= allSequences.size()) return;
  const size_t ended = static_cast<size_t>(sequenceIndex);
  // The index moves on before the old sequence is destroyed, so currentSequence() no longer leads
  // to it.
  sequenceIndex = static_cast<int32_t>(ended + 1);
  triggerInterestChanged();
  SequenceContainer& container = allSequences[ended];
  if (container.behavior == SequenceBehavior::Destroy) {
    if (LorekitSequence* sequence = container.sequence.get())
      world()->destroy(sequence->gameObject()->root());
    container.sequence = nullptr;
    // Set before the routine starts: it makes the last line of this method skip, leaving the step
    // to the next container to UnloadSequence once the unload is done.
    unloadingAssets = true;
    StartRoutine(UnloadSequence());
  }
  if (!unloadingAssets) HandleSequenceInstantiation();
}

void LorekitController::GotoNextScene() {
  // A page whose controller is done is finished, not stuck: tools that watch a run see it.
  if (trace().enabled())
    trace().record("controller_done", {{"controller", identifier}, {"nextScene", nextSceneName}});
  if (nextSceneName.empty()) return;
  if (loader && nextSceneIsInBundle()) {
    // From here Update only follows the fetch. The delay is reset so that a new scene change
    // starts again with the shortest pause.
    downloading = true;
    retryWaiting_ = false;
    retryDelay_ = FIRST_RETRY_SECONDS;
    loader->LoadVariantScene(nextSceneAssetBundle, nextSceneName);
    return;
  }
  world()->loadScene(nextSceneName);
}

void LorekitController::linkMenu() {
  engine::GameObject* uiController = world()->findWithTag("UIController");
  if (uiController != nullptr && uiController->isAlive()) {
    // With a UI controller the loading texts are not looked up, so they stay empty even when no
    // menu link is installed.
    currentMenu = menuLink_ ? menuLink_(*this, *uiController) : nullptr;
    return;
  }
  if (engine::GameObject* camera = world()->find("LoadingCamera")) {
    failedText = camera->findChild("FailedLoad");
    loadingText = camera->findChild("LoadingText");
  }
}

void LorekitController::showFailedConnection() {
  // The handler needs both a linked menu and an installed function; in other cases the scene's own
  // texts are switched, as far as they were found.
  if (currentMenu && failedConnectionHandler != nullptr) {
    failedConnectionHandler(*this);
    return;
  }
  if (engine::GameObject* loading = loadingText.get()) loading->SetActive(false);
  if (engine::GameObject* failed = failedText.get()) failed->SetActive(true);
}

bool LorekitController::nextSceneIsInBundle() const {
  if (nextSceneAssetBundle.empty()) return false;
  // Both conditions must hold: the field names a bundle, and the runtime knows a bundle for the
  // scene. Otherwise the scene is loaded directly.
  return runtime().bundles().bundleOfScene(nextSceneName) != nullptr;
}

void LorekitController::followFetch() {
  if (!loader) {
    // The loader was removed mid-fetch: nothing will report on it any more.
    downloading = false;
    world()->loadScene(nextSceneName);
    return;
  }
  // Past this line the fetch has failed. The first frame that sees the failure sets the retry
  // time, later frames wait for it, and the frame that reaches it starts the fetch again.
  if (loader->IsDownloading() || loader->IsComplete()) return;
  const double now = world()->time().time;
  if (!retryWaiting_) {
    retryWaiting_ = true;
    retryAt_ = now + retryDelay_;
    log().warning("Could not load scene " + nextSceneName + " from bundle " + nextSceneAssetBundle +
                  "; trying again in " + std::to_string(static_cast<int>(retryDelay_)) +
                  " seconds");
    if (trace().enabled())
      trace().record(
          "bundle_retry",
          {{"scene", nextSceneName}, {"bundle", nextSceneAssetBundle}, {"seconds", retryDelay_}});
    showFailedConnection();
    // Doubled only after the current pause has been scheduled and reported, so failures in a row
    // wait 1, 2, 4, 8, 16 and then 30 seconds, 32 being cut to the limit.
    retryDelay_ = std::min(retryDelay_ * 2, LONGEST_RETRY_SECONDS);
    return;
  }
  // The small tolerance keeps rounding in the time sum from delaying a due retry by a frame.
  if (now + 1e-9 < retryAt_) return;
  retryWaiting_ = false;
  loader->LoadVariantScene(nextSceneAssetBundle, nextSceneName);
}

void LorekitController::ForceSceneChange(const std::string& aSceneName,
                                         const std::string& aAssetBundle) {
  // Stored first, because GotoNextScene reads these fields, perhaps only after the unload has
  // finished.
  nextSceneAssetBundle = aAssetBundle;
  nextSceneName = aSceneName;
  for (size_t i = sequenceIndex < 0 ? 0 : static_cast<size_t>(sequenceIndex);
       i < allSequences.size(); ++i) {
    SequenceContainer& container = allSequences[i];
    // Finished containers lie before the start index and are not visited. Among the rest, those
    // marked DontDestroy or instantiate keep their objects.
    if (container.behavior != SequenceBehavior::Destroy || container.instantiate) continue;
    if (LorekitSequence* sequence = container.sequence.get())
      world()->destroy(sequence->gameObject()->root());
    container.sequence = nullptr;
    unloadingAssets = true;
  }
  // Past the end, so HandleSequenceInstantiation goes to the next scene, and Update, if this call
  // came from inside SequenceUpdate, sees that it must not advance.
  sequenceIndex = static_cast<int32_t>(allSequences.size());
  triggerInterestChanged();
  if (unloadingAssets) {
    StartRoutine(UnloadSequence());
  } else {
    GotoNextScene();
  }
}

void LorekitController::HandleSequenceInstantiation() {
  if (sequenceIndex < 0 || static_cast<size_t>(sequenceIndex) >= allSequences.size()) {
    GotoNextScene();
    return;
  }
  if (allSequences[static_cast<size_t>(sequenceIndex)].instantiate) instantiateCurrentTemplate();
}

void LorekitController::instantiateCurrentTemplate() {
  SequenceContainer& container = allSequences[static_cast<size_t>(sequenceIndex)];
  LorekitSequence* templateSequence = container.sequence.get();
  if (templateSequence == nullptr) return;
  engine::GameObject& templateRoot = *templateSequence->gameObject()->root();
  if (gameObject()->root() == &templateRoot) {
    // Its clone would hold a clone of this controller, which would clone the template again
    // when it starts, and so on within the frame.
    log().error("Lorekit Error: the template of sequence " + std::to_string(sequenceIndex) +
                " on controller " + std::string(objectName()) +
                " holds the controller itself; it is not cloned.");
    container.sequence = nullptr;  // counts as finished
    return;
  }
  engine::GameObject* clone = world()->instantiate(templateRoot);
  // The container now holds the clone in place of the template, so Update plays the clone and a
  // Destroy container removes it. Only the clone's root object is searched; a sequence on a child
  // leaves the reference empty and the container counts as finished.
  container.sequence = clone->GetComponent<LorekitSequence>();
  triggerInterestChanged();
  if (!container.sequence) {
    log().error("Lorekit Error: the template of sequence " + std::to_string(sequenceIndex) +
                " on controller " + std::string(objectName()) +
                " has no LorekitSequence on its root scene object.");
    return;
  }
  container.sequence->Initialize();
}

engine::Routine LorekitController::UnloadSequence() {
  co_await world()->unloadUnusedAssets();
  // Clones the next template or, after the last container, leaves the scene; the flag is cleared
  // afterwards and Update resumes.
  HandleSequenceInstantiation();
  unloadingAssets = false;
}

}  // namespace Brimwood::Lorekit
