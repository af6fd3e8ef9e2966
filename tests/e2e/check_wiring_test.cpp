// `lorekit check` on a small clean page of taps, drags, an animator, captions and pictures,
// and on copies of it with one wiring mistake each: each is reported with its file, line,
// column and a fix, and the clean page with nothing.

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

using ::testing::HasSubstr;

// Runs the player as a separate program on the "wired" story and on temporary copies of it, each
// made wrong by replacing a piece of the file's text. The check tests compare exit codes and
// findings: the JSON report gives the single fields, the plain output the place in front of the
// message. The last test plays the page instead and counts one warning in the trace. The fixture
// itself is only read, so its lines, columns and object order are fixed points for the expected
// values.
const std::string kFixture = e2e::sourcePath("tests/data/stories/wired");
const char* kScene = "scenes/01_Garden.json";
const char* kScript = "Resources/Lorekit/garden_Resource.json";

// `from` replaced by `to` in the story's `file` (the text must be there).
void applyEdit(const std::filesystem::path& story, const char* file, const char* from,
               const char* to) {
  const auto path = story / file;
  std::string text = e2e::readFile(path);
  // Only the first match is replaced, so `from` must be long enough to reach the intended place
  // first.
  const size_t at = text.find(from);
  // A fatal assertion leaves this function only: the failure is recorded, but the calling test
  // goes on with the file unedited.
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  text.replace(at, std::string_view(from).size(), to);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(WiringCheck, TheCleanPageHasNoFinding) {
  const auto run = e2e::runPlayer({"check", kFixture, "--strict"}, false);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // Findings are printed to standard output and the closing count to standard error, so a page
  // without findings leaves the first one empty.
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr(": 0 errors, 0 warnings\n"));
}

TEST(WiringCheck, EachMistakeIsReportedWithItsFileLineColumnAndFix) {
  struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* severity;
    const char* findingFile;
    // The pointer counts positions after the edit. Taking out the bear's collider moves the later
    // components up by one, so the tap component is number 2 there, but number 3 in the case that
    // only switches the collider off.
    const char* pointer;
    // No edit adds or removes a line break, so line numbers stay those of the fixture.
    int line;
    int column;
    const char* message;  // a part of it, the fix included
  };
  // Each edit must cause exactly one finding. The numbers in the messages follow from the edit:
  // listing "apple-1" twice leaves 1 distinct item for the 2 needed. Without the camera the view
  // is 10 units high instead of 2 × 3.84 = 7.68, so pictures shrink by 0.768: 1024 becomes 786 and
  // 768 becomes 590.
  const Case cases[] = {
      {"a tap object without a collider", kScene, R"({"class": "BoxCollider2D", "size": [2, 2]},)",
       "", "error", kScene, "/objects/3/components/2", 42, 9,
       "has no BoxCollider2D on its object, so it never feels a tap and never sends "
       "\"bear-tapped\"; add {\"class\": \"BoxCollider2D\""},
      {"a tap object whose collider is off", kScene,
       R"({"class": "BoxCollider2D", "size": [2, 2]})",
       R"({"class": "BoxCollider2D", "size": [2, 2], "enabled": false})", "warning", kScene,
       "/objects/3/components/3", 42, 9, "is switched off (\"enabled\": false)"},
      {"a draggable without a collider", kScene, R"({"class": "BoxCollider2D", "size": [1, 1]},)",
       "", "error", kScene, "/objects/4/components/1", 52, 9,
       "so the child can never pick it up; add"},
      {"a drop target without a collider", kScene, R"({"class": "BoxCollider2D", "size": [2, 1]},)",
       "", "error", kScene, "/objects/6/components/1", 71, 9,
       "no dropped item ever hits it and it never sends \"basket-full\"; add"},
      {"a drop target that lists no items", kScene,
       R"("allDraggableObjects": ["apple-1", "apple-2"],)", "", "error", kScene,
       "/objects/6/components/2", 71, 9,
       "lists no items (\"allDraggableObjects\" is empty), so nothing dropped here counts and it "
       "never sends \"basket-full\"; list the ids"},
      {"a drop target that needs more items than can reach it", kScene, R"("numberNeeded": 2)",
       R"("numberNeeded": 3)", "error", kScene, "/objects/6/components/2/numberNeeded", 75, 11,
       "needs 3 items but only 2 can reach it (the distinct objects of \"allDraggableObjects\"), "
       "so it never sends \"basket-full\"; write 2 or list more items"},
      {"the same item listed twice", kScene, R"(["apple-1", "apple-2"])",
       R"(["apple-1", "apple-1"])", "error", kScene, "/objects/6/components/2/numberNeeded", 75, 11,
       "needs 2 items but only 1 can reach it"},
      {"an animator trigger the controller lacks", kScript, R"("triggerName": "wave")",
       R"("triggerName": "wav")", "warning", kScript, "/scriptEvents/2/triggerName", 7, 72,
       "the animator of \"Bear\" has no trigger \"wav\" (no transition of "
       "\"Animations/bear.controller.json\" takes it), so setting it plays nothing; did you mean "
       "\"wave\"?"},
      {"captions on a page without a caption box", kScene, R"("tag": "ClosedCaptioning",)", "",
       "warning", kScene, "/objects/1/components/0/cachedObjects/valueList/0/valueList/0", 23, 56,
       "has captions, but no object of this page is tagged \"ClosedCaptioning\", so they show "
       "nowhere; add an object with"},
      {"a Localization without its Text", kScene, R"({"class": "Text", "text": "Garden"}, )", "",
       "warning", kScene, "/objects/8/components/0", 86, 22,
       "has no Text on its object, so its text shows nowhere; add {\"class\": \"Text\"}"},
      {"pictures without a camera", kScene,
       R"("components": [{"class": "Camera", "orthographicSize": 3.84}])", R"("components": [])",
       "warning", kScene, "/objects/3/components/0", 39, 9,
       "no Camera, so it shows the default view, 10 units high: a picture made for the 1024 × "
       "768 screen is drawn at 786 × 590; add an object with {\"class\": \"Camera\", "
       "\"orthographicSize\": 3.84}"},
      {"a negative jump", kScript, R"("jumpTo": 1)", R"("jumpTo": -3)", "warning", kScript,
       "/scriptEvents/4/jumpTo", 9, 45,
       "jumps to event -3: a negative jump goes on to the next event, as if there were no jump; "
       "write the index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each case keeps the mistakes from adding up.
    story_test::TempDir story("wiring-check");
    story_test::copyStory(kFixture, story.path());
    applyEdit(story.path(), c.file, c.from, c.to);

    const auto json = e2e::runPlayer({"check", story.path().string(), "--format", "json"}, false);
    const auto text = e2e::runPlayer({"check", story.path().string()}, false);

    const auto report = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << json.out << json.err;
    // Without "--strict" a warning leaves the exit code at 0; only an error makes it 1.
    EXPECT_EQ(json.exitCode, std::string(c.severity) == "error" ? 1 : 0) << report.dump(2);
    // Fatal, because the next line reads the first finding. It also proves that one mistake brings
    // no second finding along with it.
    ASSERT_EQ(report["findings"].size(), 1u) << report.dump(2);
    const auto& finding = report["findings"][0];
    EXPECT_EQ(finding["severity"], c.severity);
    EXPECT_EQ(finding["file"], c.findingFile);
    EXPECT_EQ(finding["pointer"], c.pointer);
    EXPECT_EQ(finding["line"], c.line) << finding.dump();
    EXPECT_EQ(finding["column"], c.column) << finding.dump();
    EXPECT_THAT(finding["message"].get<std::string>(), HasSubstr(c.message));
    // For the first case this is "scenes/01_Garden.json:42:9: /objects/3/components/2: ".
    const std::string place = std::string(c.findingFile) + ":" + std::to_string(c.line) + ":" +
                              std::to_string(c.column) + ": " + c.pointer + ": ";
    EXPECT_THAT(text.out, HasSubstr(place)) << text.out;
  }
}

TEST(WiringCheck, ThePlayerTellsOnceOfAWaitNothingCanEndAndNeverOfOneThatCanEnd) {
  const std::string warning =
      "nothing can end this wait: the controller \"garden\" waits for \"bear-tapped\" (event "
      "1 of the script \"garden\"), and nothing on this page can send it any more";
  const auto count = [&](const e2e::PlayerRun& run) {
    size_t found = 0;
    // Adds 1 for each record whose whole message equals the warning; a record without a message
    // compares as empty text.
    for (const auto& record : run.ofType("log")) found += record.value("message", "") == warning;
    return found;
  };
  story_test::TempDir untouchable("stuck-page");
  story_test::copyStory(kFixture, untouchable.path());
  applyEdit(untouchable.path(), kScene, R"({"class": "BoxCollider2D", "size": [2, 2]},)", "");
  // The same page, once from the timeline, which counts as a way on.
  story_test::TempDir rescued("stuck-rescued");
  // Copied from the page already edited, so the collider is missing here too and the timeline is
  // the only difference.
  story_test::copyStory(untouchable.path(), rescued.path());
  // The trigger comes at second 2 of a 3-second run, so the player has to know of it beforehand to
  // stay quiet during the wait.
  const auto input = rescued.write("input.json", R"([{"time": 2, "trigger": "bear-tapped"}])");

  const auto stuck =
      e2e::runPlayer({"play", untouchable.path().string(), "--headless", "--seconds", "3"});
  const auto clean = e2e::runPlayer({"play", kFixture, "--headless", "--seconds", "3"});
  const auto fed = e2e::runPlayer(
      {"play", rescued.path().string(), "--headless", "--seconds", "3", "--input", input.string()});

  ASSERT_EQ(stuck.exitCode, 0) << stuck.err;
  // The wait lasts to the end of the run, yet the message must come once, not again on later
  // frames.
  EXPECT_EQ(count(stuck), 1u) << stuck.err;
  EXPECT_THAT(stuck.err, HasSubstr(warning));
  EXPECT_EQ(count(clean), 0u) << clean.err;
  EXPECT_EQ(count(fed), 0u) << fed.err;
}

}  // namespace
