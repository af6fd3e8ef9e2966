// A sequence whose script is written in the scene, its references as the ids of the scene's
// objects, plays the same as the page written with a script asset and bindings, and the check
// treats both alike.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

using ::testing::HasSubstr;

// Turns a copy of the wired story into one whose script sits in the scene, then puts it through
// the play, check and graph commands. A test first copies the story into a temporary folder and
// only then calls writeInline, which edits the files in place. For playing, the converted copy and
// an untouched one get the same timeline and their traces are compared record by record. For
// checking, the converted copy must first pass without findings, and then one mistake at a time is
// put into its text.
const std::string kFixture = e2e::sourcePath("tests/data/stories/wired");
// Relative to the story's folder; the check's messages are also expected to begin with this path.
const char* kScene = "scenes/01_Garden.json";
const char* kScript = "Resources/Lorekit/garden_Resource.json";

// The garden page with its sequence holding the script inline, without event ids, and no
// script asset.
void writeInline(const story_test::TempDir& story) {
  auto scene = nlohmann::json::parse(e2e::readFile(story.path() / kScene));
  auto script = nlohmann::json::parse(e2e::readFile(story.path() / kScript));
  auto events = script["scriptEvents"];
  // With the ids gone, nothing outside can refer to a single event, so the sound and the animator
  // are written into the events themselves below.
  for (auto& event : events) event.erase("eventGuid");
  // The positions 0 and 2 are those of the fixture's script; reordering its events means changing
  // them here.
  events[0]["sound"] = {{"asset", "Audio/hello.wav"}};
  events[2]["targetAnimator"] = "bear-animator";
  // It has to be a reference: a copy would take the edits and leave the scene that is written
  // below unchanged. The same position, /objects/1/components/0, appears in the messages the check
  // test expects.
  nlohmann::json& sequence = scene["objects"][1]["components"][0];
  // The asset's name has to go, because a sequence with both an asset and inline events is
  // reported as a mistake, as the last case of the check test shows.
  sequence.erase("assetGUID");
  sequence.erase("cachedObjects");
  sequence["scriptEvents"] = events;
  // Indented output puts a space after each colon, and the check test relies on it when it
  // searches for text such as "triggerName": "wave". A plain dump() would leave that space out.
  story.write(kScene, scene.dump(2));
  // Removing the asset proves that the events come from the scene, as there is no other script
  // left to fall back on.
  std::filesystem::remove(story.path() / kScript);
}

// The bear is tapped, waves, both apples go into the basket, and the bear is tapped again.
constexpr const char* kTimeline = R"([
  {"time": 0.5, "units": "world", "tap": [0, 0]},
  {"time": 1, "units": "world", "drag": {"from": [-2, -2], "to": [2, -2], "seconds": 0.3}},
  {"time": 2, "units": "world", "drag": {"from": [-3, -2], "to": [2, -2], "seconds": 0.3}},
  {"time": 3, "units": "world", "tap": [0, 0]}
])";

// Writes the timeline into the story's own folder, so both stories gain the same extra file. The
// four seconds leave room for the last tap at 3.
e2e::PlayerRun play(const story_test::TempDir& story) {
  const auto input = story.write("input.json", kTimeline);
  return e2e::runPlayer(
      {"play", story.path().string(), "--headless", "--seconds", "4", "--input", input.string()});
}

// The asset version is checked for real content first, since two runs in which nothing happened
// would also match.
TEST(InlineScript, PlaysTheSameTraceAsTheScriptAssetWithBindings) {
  story_test::TempDir asset("inline-asset");
  story_test::TempDir written("inline-written");
  story_test::copyStory(kFixture, asset.path());
  story_test::copyStory(kFixture, written.path());
  writeInline(written);

  const auto fromAsset = play(asset);
  const auto fromScene = play(written);

  ASSERT_EQ(fromAsset.exitCode, 0) << fromAsset.err;
  ASSERT_EQ(fromScene.exitCode, 0) << fromScene.err;
  // The page really ran: the narration, the wave, the full basket and the second tap.
  EXPECT_FALSE(fromAsset.ofType("animator_trigger").empty());
  bool basketFull = false;
  size_t bearTaps = 0;
  for (const auto& record : fromAsset.ofType("trigger")) {
    basketFull = basketFull || record.value("value", "") == "basket-full";
    // Counts the taps that arrived as triggers; the timeline taps the bear at 0.5 and at 3
    // seconds, hence the two expected below.
    bearTaps += record.value("value", "") == "bear-tapped" ? 1 : 0;
  }
  EXPECT_TRUE(basketFull);
  EXPECT_EQ(bearTaps, 2u);
  // Equal lengths are required before the loop, because it uses one index for both traces.
  ASSERT_EQ(fromAsset.trace.size(), fromScene.trace.size());
  for (size_t i = 0; i < fromAsset.trace.size(); ++i) {
    // The start record names the story's folder, which differs.
    if (fromAsset.trace[i].value("type", "") == "start") continue;
    EXPECT_EQ(fromAsset.trace[i], fromScene.trace[i]) << "record " << i;
  }
}

// The clean run comes first so that a message found later can only stem from the mistake put in,
// not from the conversion.
TEST(InlineScript, TheCheckFindsMistakesWhereTheyAreWritten) {
  story_test::TempDir story("inline-check");
  story_test::copyStory(kFixture, story.path());
  writeInline(story);
  const auto clean = e2e::runPlayer({"check", story.path().string(), "--strict"}, false);
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_EQ(clean.out, "");

  // A mistake made by replacing text: the first occurrence of "from" in the scene becomes "to",
  // and the check must then print "expected".
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    const char* expected;
  };
  // The first three misspell a name by dropping a letter, for example "wave" to "wav". The last
  // one keeps "scriptEvents" and inserts an "assetGUID" before it, which gives the sequence both
  // forms.
  const Case cases[] = {
      {"an id the scene lacks", "\"targetAnimator\": \"bear-animator\"",
       "\"targetAnimator\": \"bear-animatr\"",
       "/objects/1/components/0/scriptEvents/2/targetAnimator: no object or component with id "
       "\"bear-animatr\" in this file; did you mean \"bear-animator\"?"},
      {"a trigger the animator lacks", "\"triggerName\": \"wave\"", "\"triggerName\": \"wav\"",
       "/objects/1/components/0/scriptEvents/2/triggerName: warning: the animator of \"Bear\" "
       "has no trigger \"wav\""},
      {"a wait for a value nothing sends", "\"stringToWaitFor\": \"basket-full\"",
       "\"stringToWaitFor\": \"basket-ful\"",
       "/objects/1/components/0/scriptEvents/3/stringToWaitFor: warning: nothing in the story "
       "sends \"basket-ful\""},
      {"both forms at once", "\"scriptEvents\"", "\"assetGUID\": \"garden\", \"scriptEvents\"",
       "/objects/1/components/0/assetGUID: the sequence holds its script in \"scriptEvents\" "
       "and also names a script asset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy of the converted story, so mistakes do not add up.
    story_test::TempDir broken("inline-broken");
    story_test::copyStory(story.path(), broken.path());
    std::string text = e2e::readFile(broken.path() / kScene);
    const size_t at = text.find(c.from);
    // Guards the replacement: without a match, replace() would throw, and a changed fixture would
    // be harder to recognise.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string_view(c.from).size(), c.to);
    broken.write(kScene, text);

    const auto run = e2e::runPlayer({"check", broken.path().string()}, false);

    // The file and the place are looked for separately, and the exit code is left unchecked, as
    // some of these findings are only warnings.
    EXPECT_THAT(run.out, HasSubstr(std::string(kScene) + ":")) << run.out;
    EXPECT_THAT(run.out, HasSubstr(c.expected)) << run.out;
  }
}

TEST(InlineScript, TheGraphDrawsItsEvents) {
  story_test::TempDir story("inline-graph");
  story_test::copyStory(kFixture, story.path());
  writeInline(story);

  const auto run = e2e::runPlayer({"graph", story.path().string()}, false);

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("sequence garden-sequence (script in the scene)"));
  // The text searched for holds a backslash before each quote, because the graph prints the quotes
  // inside a label escaped.
  EXPECT_THAT(run.out, HasSubstr("wait for \\\"basket-full\\\""));
}

}  // namespace
