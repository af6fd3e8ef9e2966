#include "player/check_passes.h"

#include <sstream>

#include "engine/base/quoted.h"
#include "engine/story/story.h"

namespace lorekit_player {

const std::vector<CheckPass>& checkPasses() {
  static const std::vector<CheckPass> passes{
      {"bindings", checkBindings}, {"scene changes", checkSceneChanges},
      {"jumps", checkJumps},       {"waits", checkWaits},
      {"channels", checkChannels}, {"captions", checkCaptions},
      {"text ids", checkTextIds},  {"placements", checkPlacements},
      {"wiring", checkWiring},
  };
  return passes;
}

namespace {

// Whether a pass's finding follows from a file the loader refused: it lies in that file, or
// names it, or (for what the story sends) a scene or clip is among them, so its senders are
// unknown.
bool followsFromBrokenFile(const Finding& finding, const std::set<std::string>& brokenFiles,
                           bool sendersUnknown) {
  if (brokenFiles.contains(finding.file)) return true;
  for (const std::string& file : brokenFiles)
    if (finding.message.find(engine::quoted(file)) != std::string::npos) return true;
  return sendersUnknown && finding.message.starts_with("nothing in the story sends ");
}

}  // namespace

void runCheckPasses(const std::filesystem::path& storyRoot, Findings& findings,
                    const std::set<std::string>& sentFromOutside,
                    const std::set<std::string>& brokenFiles) {
  CheckedStory story = readCheckedStory(storyRoot);
  story.sentFromOutside = sentFromOutside;
  bool sendersUnknown = false;
  for (const std::string& file : brokenFiles)
    sendersUnknown = sendersUnknown || file.starts_with("scenes/") || file.ends_with(".anim.json");
  Findings found;
  for (const CheckPass& pass : checkPasses()) pass.run(story, found);
  for (Finding& finding : found.all()) {
    if (followsFromBrokenFile(finding, brokenFiles, sendersUnknown)) continue;
    finding.pointer = writtenPlace(story, finding.file, finding.pointer);
    findings.all().push_back(std::move(finding));
  }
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
  std::set<std::string> brokenFiles;
  for (const Finding& finding : findings.all()) brokenFiles.insert(finding.file);
  // The passes need at least the scene list.
  std::vector<std::string> ignored;
  if (engine::readStoryManifest(storyRoot, ignored)) {
    runCheckPasses(storyRoot, findings, {}, brokenFiles);
    checkLayout(readCheckedStory(storyRoot), findings);
  }
  locateFindings(storyRoot, findings);
  return findings;
}

}  // namespace lorekit_player
