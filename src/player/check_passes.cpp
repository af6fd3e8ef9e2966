#include "player/check_passes.h"

#include <sstream>

#include "engine/story/story.h"

namespace lorekit_player {

const std::vector<CheckPass>& checkPasses() {
  static const std::vector<CheckPass> passes{
      {"bindings", checkBindings}, {"scene changes", checkSceneChanges},
      {"jumps", checkJumps},       {"waits", checkWaits},
      {"channels", checkChannels}, {"captions", checkCaptions},
      {"text ids", checkTextIds},
  };
  return passes;
}

void runCheckPasses(const std::filesystem::path& storyRoot, Findings& findings,
                    const std::set<std::string>& sentFromOutside) {
  CheckedStory story = readCheckedStory(storyRoot);
  story.sentFromOutside = sentFromOutside;
  for (const CheckPass& pass : checkPasses()) pass.run(story, findings);
}

Findings checkStory(const std::filesystem::path& storyRoot) {
  Findings findings;
  // Authors want every fault up front: pictures and sounds are decoded in full, not only
  // checked by their headers as when a story is opened to play.
  engine::ResourceStore store;
  store.setDecodesOnLoad(true);
  if (auto opened = engine::openStory(storyRoot, store); !opened) {
    std::istringstream lines(opened.error().message);
    for (std::string line; std::getline(lines, line);) findings.errorLine(line);
  }
  // The passes need at least the scene list.
  std::vector<std::string> ignored;
  if (engine::readStoryManifest(storyRoot, ignored)) {
    runCheckPasses(storyRoot, findings);
    checkLayout(readCheckedStory(storyRoot), findings);
  }
  return findings;
}

}  // namespace lorekit_player
