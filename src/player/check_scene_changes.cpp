// Scene changes: a controller's next scene is one of the story's scenes.

#include "engine/base/quoted.h"
#include "lorekit/lorekit_controller.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {

// Tests each controller's nextSceneName against the manifest's scene list, not against the scene
// files that parsed, so a listed scene whose own file is broken is not reported here as unknown.
void checkSceneChanges(const CheckedStory& story, Findings& findings) {
  const std::vector<std::string>& scenes = story.manifest.scenes;
  forEachScene(story, [&](const std::string&, const JsonFile& scene) {
    forEachComponentOf(
        scene, Brimwood::Lorekit::LorekitController::StaticClass(),
        [&](const ComponentAt& controller) {
          const std::string next = stringField(controller.node, "nextSceneName");
          // A missing or non-string field also reads as empty and passes. The return leaves only
          // this callback, so the walk goes on to the next controller.
          if (next.empty() || std::find(scenes.begin(), scenes.end(), next) != scenes.end()) return;
          findings.error(scene.path, pointerTo(controller.pointer, "nextSceneName"),
                         "the scene " + engine::quoted(next) +
                             " is not in the story's scene list (story.json), so the page "
                             "stays after its last sequence" +
                             didYouMean(next, scenes));
        });
  });
}

}  // namespace lorekit_player
