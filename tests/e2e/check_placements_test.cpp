// `lorekit check` refuses placements no screen can show: positions, scales and sizes that are
// not finite or lie far beyond any screen (the renderer's pixel casts would overflow).

#include <fstream>

#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

// Copies the "checked" story to a temporary folder and swaps one object of its first scene for
// text with out-of-range numbers, leaving the stored story as it is. The player's check command
// then runs on the copy, and its JSON report is cut down to the errors of that scene. These must
// equal the expected pairs of pointer and message in full and in the same order.
TEST(StoryCheck, PlacementsBeyondAnyScreenAreErrorsWithTheirPlace) {
  story_test::TempDir story("placements-check");
  story_test::copyStory(e2e::sourcePath("tests/data/stories/checked"), story.path());
  const auto scene = story.path() / "scenes/01_Hello.json";
  std::string text = e2e::readFile(scene);
  const std::string lamp = R"({"name": "Lamp", "id": "lamp"})";
  const size_t at = text.find(lamp);
  ASSERT_NE(at, std::string::npos);
  // Label sits exactly on the limits, at 1000000 and -1000000, and has no entry in the expected
  // list: both ends of the range are allowed.
  text.replace(at, lamp.size(), R"({"name": "Lamp", "id": "lamp",
      "transform": {"localPosition": [3e38, 0, 0], "localScale": {"x": 1, "y": -1e30}},
      "children": [{"name": "Label", "transform": {"localPosition": [1000000, -1000000, 0]},
                    "components": [{"class": "Text", "size": [-5, 100001]}]}]})");
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // player reads it.
  std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;

  const auto run = e2e::runPlayer({"check", story.path().string(), "--format", "json"}, false);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  const auto report = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << run.out;
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& finding : report["findings"])
    if (finding["file"] == "scenes/01_Hello.json" && finding["severity"] == "error")
      found.emplace_back(finding["pointer"], finding["message"]);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"/objects/2/transform/localPosition/0",
       "a position of 3e+38 is outside -1000000.0 to 1000000.0"},
      {"/objects/2/transform/localScale/y", "a scale of -1e+30 is outside -10000.0 to 10000.0"},
      {"/objects/2/children/0/components/0/size/0", "a size of -5.0 is outside 0.0 to 100000.0"},
      {"/objects/2/children/0/components/0/size/1",
       "a size of 100001.0 is outside 0.0 to 100000.0"},
  };
  EXPECT_EQ(found, expected) << report.dump(2);
}

}  // namespace
