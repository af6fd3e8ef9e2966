#pragma once

// The passes of `lorekit check`: each looks at one kind of mistake a story can make and still
// load. They run in the order of checkPasses(), after the story loader's own checks; a new
// feature adds its pass to that list.

#include <vector>

#include "player/check_findings.h"
#include "player/checked_story.h"

namespace lorekit_player {

struct CheckPass {
  const char* name;
  void (*run)(const CheckedStory& story, Findings& findings);
};

const std::vector<CheckPass>& checkPasses();

// Each in its own file (check_<name>.cpp).
void checkBindings(const CheckedStory& story, Findings& findings);
void checkSceneChanges(const CheckedStory& story, Findings& findings);
void checkJumps(const CheckedStory& story, Findings& findings);
void checkWaits(const CheckedStory& story, Findings& findings);
void checkChannels(const CheckedStory& story, Findings& findings);
void checkCaptions(const CheckedStory& story, Findings& findings);
void checkTextIds(const CheckedStory& story, Findings& findings);
void checkPlacements(const CheckedStory& story, Findings& findings);
void checkWiring(const CheckedStory& story, Findings& findings);
// Measures every UI text in every language, so it runs in `lorekit check` only, not each time
// a story starts playing.
void checkLayout(const CheckedStory& story, Findings& findings);

// Everything the player checks before the first frame, then every pass and the layout, each
// finding with its line and column.
Findings checkStory(const std::filesystem::path& storyRoot);
// Only the passes: what a story that loads can still get wrong.
// `sentFromOutside`: trigger values that count as sent (see CheckedStory). `brokenFiles`:
// files the story loader refused; what the passes find in them, or conclude from their
// absence, follows from that problem and is left out.
void runCheckPasses(const std::filesystem::path& storyRoot, Findings& findings,
                    const std::set<std::string>& sentFromOutside = {},
                    const std::set<std::string>& brokenFiles = {});
// Sets the line and column of every finding whose place can be found in its file.
void locateFindings(const std::filesystem::path& storyRoot, Findings& findings);

}  // namespace lorekit_player
