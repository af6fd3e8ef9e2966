// `lorekit check` on a small clean story and on copies of it with one mistake each.

#include <algorithm>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

using ::testing::HasSubstr;

// Shared by the tests below, so it must stay unchanged: whoever needs a mistake in it edits a
// copy.
const std::string kFixture = e2e::sourcePath("tests/data/stories/checked");

// One text replacement. Only the first occurrence of `from` is changed, so it has to carry enough
// of its surroundings to hit the right place, as `"quiet-again", "channel": "music"` does where
// "music" alone could match an earlier event.
struct Edit {
  const char* file;
  const char* from;
  const char* to;
};

// A copy of the fixture with `from` replaced by `to` in `file` (the text must be there).
void applyEdit(const std::filesystem::path& story, const Edit& edit) {
  const auto path = story / edit.file;
  std::string text = e2e::readFile(path);
  const size_t at = text.find(edit.from);
  // ASSERT leaves only this function, not the test that called it. The test is marked as failed
  // but goes on with the file unchanged, so later failures in the same test may just follow from
  // this one.
  ASSERT_NE(at, std::string::npos) << edit.from << " not in " << edit.file;
  // An empty `to` deletes the text; one case uses that to remove a whole binding.
  text.replace(at, std::string_view(edit.from).size(), edit.to);
  // Binary mode writes the bytes as they were read, which matters because tests compare lines and
  // columns. The unnamed stream is closed at the end of this statement, so the player started next
  // reads the complete file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct Report {
  int exitCode = -1;
  nlohmann::json document;
};

// Runs the check with its report as JSON on standard output. Extra options such as --strict go at
// the end.
Report checkJson(const std::filesystem::path& story, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"check", story.string(), "--format", "json"};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto run = e2e::runPlayer(args, false);
  // The last argument turns exceptions off: output that is not JSON gives a discarded value, and
  // the check below then prints both streams instead of the test ending in a parse exception.
  Report report{run.exitCode, nlohmann::json::parse(run.out, nullptr, false)};
  EXPECT_FALSE(report.document.is_discarded()) << run.out << run.err;
  return report;
}

TEST(StoryCheck, TheSampleAndTheFixtureAreClean) {
  for (const std::string& story : {e2e::sourcePath("stories/sample"), kFixture}) {
    SCOPED_TRACE(story);
    const auto run = e2e::runPlayer({"check", story}, false);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    // Findings go to standard output and the summary to standard error, so a clean story prints
    // nothing on the first and still reports its zero counts on the second.
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, HasSubstr(": 0 errors, 0 warnings"));
  }
}

TEST(StoryCheck, EachMistakeIsReportedWithItsFileAndPlace) {
  // One mistake and one finding it must cause. The pointer is the JSON pointer to the place within
  // the file, and is empty for findings in the XML file. The message needs to be only a part of
  // the reported one.
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    const char* severity;
    const char* file;
    const char* pointer;
    const char* message;
  };
  const char* hello = "scenes/01_Hello.json";
  const char* helloScript = "Resources/Lorekit/hello_Resource.json";
  const char* byeScript = "Resources/Lorekit/bye_Resource.json";
  const char* captions = "Resources/Strings.xml";
  // An edit can cause more than one finding. Renaming the caption "hello" to "helo" is used twice:
  // once for the caption that now belongs to no sound, once for the narration that lost its
  // caption. The unbound event takes two edits because keyList and valueList are parallel: the key
  // and its value must both go. For the jumps, the script has 5 events, numbered 0 to 4: a jump to
  // 9 lies past the end, and event 3 jumping to 3 repeats itself without a wait.
  const Case cases[] = {
      {"a binding for an event the script lacks",
       {{hello, R"(["say-hello", "lamp-off"])", R"(["say-hello", "lamp-of"])"}},
       "error",
       hello,
       "/objects/1/components/0/cachedObjects/keyList/1",
       "has no event \"lamp-of\", so this binding is never used; did you mean \"lamp-off\"?"},
      {"an event with references and no binding",
       {{hello, R"(["say-hello", "lamp-off"])", R"(["say-hello"])"},
        {hello, R"(,
              {"keyList": ["lamp"], "valueList": ["lamp"]})",
         ""}},
       "error",
       hello,
       "/objects/1/components/0",
       "the event \"lamp-off\" of \"Resources/Lorekit/hello_Resource.json\" refers to \"lamp\" "
       "but has no binding here"},
      {"a misspelt reference name",
       {{helloScript, R"({"name": "lamp")", R"({"name": "lmap")"}},
       "error",
       helloScript,
       "/scriptEvents/2/targetGameObject/name",
       "the reference \"lmap\" is not bound for the event \"lamp-off\" in "
       "\"scenes/01_Hello.json\" (bound there: \"lamp\"); did you mean \"lamp\"?"},
      {"an assetGUID without a script",
       {{hello, R"("assetGUID": "hello")", R"("assetGUID": "helo")"}},
       "error",
       hello,
       "/objects/1/components/0/assetGUID",
       "there is no script \"Resources/Lorekit/helo_Resource.json\" for this assetGUID, so the "
       "sequence has nothing to run; did you mean \"hello\"?"},
      {"a caption id that is no sound",
       {{captions, R"(id="hello")", R"(id="helo")"}},
       "warning",
       captions,
       "",
       "the caption \"helo\" belongs to no sound of the story"},
      {"narration without its caption",
       {{captions, R"(id="hello")", R"(id="helo")"}},
       "warning",
       hello,
       "/objects/1/components/0/cachedObjects/valueList/0/valueList/0",
       "the narration \"Audio/hello.wav\" plays on \"voice\" but \"Resources/Strings.xml\" has "
       "no caption \"hello\"; did you mean \"helo\"?"},
      {"caption XML that does not parse",
       {{captions, "</string>", "</strin>"}},
       "error",
       captions,
       "",
       "not well-formed XML at byte "},
      {"a text id the table lacks",
       {{hello, R"("id": "HELLO")", R"("id": "HELO")"}},
       "error",
       hello,
       "/objects/4/components/1/id",
       "the text id \"HELO\" is not in \"Resources/Translations.json\" in any language; did you "
       "mean \"HELLO\"?"},
      {"a channel named once, close to another",
       {{byeScript, R"("quiet-again", "channel": "music")",
         R"("quiet-again", "channel": "musik")"}},
       "warning",
       byeScript,
       "/scriptEvents/4/channel",
       "the channel \"musik\" is named only here; did you mean \"music\"?"},
      {"a next scene that is not in the story",
       {{hello, R"("nextSceneName": "02_Bye")", R"("nextSceneName": "02_By")"}},
       "error",
       hello,
       "/objects/0/components/0/nextSceneName",
       "the scene \"02_By\" is not in the story's scene list (story.json), so the page stays "
       "after its last sequence; did you mean \"02_Bye\"?"},
      {"a jump past the end",
       {{byeScript, R"("jumpTo": 1)", R"("jumpTo": 9)"}},
       "warning",
       byeScript,
       "/scriptEvents/3/jumpTo",
       "jumps to event 9, past the end of the 5 events; the sequence ends (write 5 to end it)"},
      {"a jump back with no wait on the way",
       {{byeScript, R"("jumpTo": 1)", R"("jumpTo": 3)"}},
       "error",
       byeScript,
       "/scriptEvents/3/jumpTo",
       "jumps to itself with no wait on the way"},
      {"a wait for a value nothing sends",
       {{helloScript, R"("stringToWaitFor": "bell")", R"("stringToWaitFor": "bel")"}},
       "warning",
       helloScript,
       "/scriptEvents/1/stringToWaitFor",
       "nothing in the story sends \"bel\", so this wait never passes; did you mean \"bell\"?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps the mistakes from adding up.
    story_test::TempDir story("broken-check");
    story_test::copyStory(kFixture, story.path());
    for (const Edit& edit : c.edits) applyEdit(story.path(), edit);

    const Report report = checkJson(story.path());

    // Without --strict a warning leaves the exit code at 0; only an error makes it 1.
    const bool isError = std::string(c.severity) == "error";
    EXPECT_EQ(report.exitCode, isError ? 1 : 0) << report.document.dump(2);
    bool found = false;
    for (const auto& finding : report.document["findings"]) {
      // All four parts must match in the same finding. Others may stand beside it, so this loop
      // does not prove that the mistake is reported only once; later tests do that for their own
      // edits.
      found = found || (finding["severity"] == c.severity && finding["file"] == c.file &&
                        finding["pointer"] == c.pointer &&
                        finding["message"].get<std::string>().find(c.message) != std::string::npos);
    }
    EXPECT_TRUE(found) << report.document.dump(2);
  }
}

// A page whose label is too wide for its button in German, whose caption needs more lines
// than its box holds, and whose corner picture half covers the panel. A button inside its
// panel, a badge marked "mayOverlap" and a cover under a hidden object are not reported.
TEST(StoryCheck, TheLayoutCheckReportsTextsThatDoNotFitAndElementsThatOverlap) {
  // The story is checked in place, since nothing in it is edited. Its three findings are warnings,
  // so the exit code stays 0.
  const Report report = checkJson(e2e::sourcePath("tests/data/stories/layout"));
  EXPECT_EQ(report.exitCode, 0) << report.document.dump(2);
  std::vector<std::string> found;
  for (const auto& finding : report.document["findings"]) {
    EXPECT_EQ(finding["severity"], "warning");
    EXPECT_EQ(finding["file"], "scenes/Page.json");
    // Pointer and message are joined by a space, so one comparison of the beginning covers both.
    found.push_back(finding["pointer"].get<std::string>() + " " +
                    finding["message"].get<std::string>());
  }
  // Fatal, because the checks below index the first three entries. It also proves that the
  // elements which are allowed to overlap stay unreported.
  ASSERT_EQ(found.size(), 3u) << report.document.dump(2);
  // The order is part of the expectation: both text findings come before the overlap, although the
  // overlap lies in object 1 and the second text in object 2. The comparison stops at "needs ",
  // which leaves the measured size open.
  EXPECT_THAT(found[0], testing::StartsWith(
                            "/objects/1/children/0/children/0/children/0/components the text of "
                            "\"Label\" does not fit its 100 x 50 box at 20 pixels (german): "
                            "\"Losgehen, jetzt sofort\" needs "));
  EXPECT_THAT(found[1], testing::StartsWith("/objects/2/components the text of \"Caption\" does "
                                            "not fit its 300 x 40 box at 24 pixels (as written)"));
  EXPECT_THAT(found[2], testing::StartsWith(
                            "/objects/1/children/1 the UI element \"Corner\" overlaps \"Panel\" "
                            "(/objects/1/children/0) without either covering the other"));
}

TEST(StoryCheck, TheTranslationTableAndTheXmlReportEveryProblemAtOnce) {
  story_test::TempDir story("broken-texts");
  story_test::copyStory(kFixture, story.path());
  // Two different faults in one table: a number in place of the French text, and an empty id in
  // Spanish. Their pointers end in 1/1 and 1/0, the second entry's text and its id, counted from
  // 0.
  applyEdit(story.path(),
            {"Resources/Translations.json", R"(["BYE", "Au revoir"])", R"(["BYE", 1])"});
  applyEdit(story.path(), {"Resources/Translations.json", R"(["BYE", "Adiós"])", R"(["", "x"])"});
  // Dropping the ">" breaks the XML as well, so two files are faulty at the same time.
  applyEdit(story.path(), {"Resources/Strings.xml", "<captions>", "<captions"});

  const auto run = e2e::runPlayer({"check", story.path().string()}, false);

  EXPECT_EQ(run.exitCode, 1);
  // A line of the text report reads file:line:column, pointer, message. The XML finding below has
  // no pointer, so its message follows the position directly.
  EXPECT_THAT(run.out,
              HasSubstr("Resources/Translations.json:4:55: /languages/french/1/1: the text "
                        "must be a string\n"));
  EXPECT_THAT(run.out, HasSubstr("Resources/Translations.json:6:48: /languages/spanish/1/0: the id "
                                 "must not be empty\n"));
  EXPECT_THAT(run.out, HasSubstr("Resources/Strings.xml:3:3: not well-formed XML at byte "));
  EXPECT_THAT(run.out, HasSubstr("(line 3, column "));
  // Three edits, three errors: a fault in one place must not stop the check from reaching the
  // others.
  EXPECT_THAT(run.err, HasSubstr(": 3 errors, 0 warnings"));
}

TEST(StoryCheck, WarningsFailOnlyWhenStrictAndJsonGivesEachFindingsParts) {
  story_test::TempDir story("warned");
  story_test::copyStory(kFixture, story.path());
  // Nothing sends "gong", which is worth a warning and no error. That makes this edit fit to show
  // what --strict changes.
  applyEdit(story.path(), {"Resources/Lorekit/hello_Resource.json", R"("stringToWaitFor": "bell")",
                           R"("stringToWaitFor": "gong")"});

  const Report plain = checkJson(story.path());
  // The same folder is checked three times. --strict turns the exit code from 0 to 1 for the same
  // single warning.
  const Report strict = checkJson(story.path(), {"--strict"});
  const auto text = e2e::runPlayer({"check", story.path().string()}, false);

  EXPECT_EQ(plain.exitCode, 0);
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(plain.document["errors"], 0);
  EXPECT_EQ(plain.document["warnings"], 1);
  const std::string message =
      "nothing in the story sends \"gong\", so this wait never passes; send it from a "
      "LorekitTriggerOnClick's \"aValue\" or a LorekitDragReceiver's \"lorekitTrigger\", or "
      "fix the value";
  // The list of pairs becomes a JSON object. It is compared as a whole, so a finding with an
  // additional, missing or renamed key fails, as does any second finding.
  const nlohmann::json expected = {{"severity", "warning"},
                                   {"file", "Resources/Lorekit/hello_Resource.json"},
                                   {"line", 5},
                                   {"column", 62},
                                   {"pointer", "/scriptEvents/1/stringToWaitFor"},
                                   {"message", message}};
  EXPECT_EQ(plain.document["findings"], nlohmann::json::array({expected}));
  // The text form carries the same parts as the JSON one, with the word "warning" before the
  // message.
  EXPECT_EQ(text.out,
            "Resources/Lorekit/hello_Resource.json:5:62: /scriptEvents/1/stringToWaitFor: "
            "warning: " +
                message + "\n");
}

TEST(StoryCheck, WhatThePlayerRefusesIsAnErrorOfTheCheckToo) {
  story_test::TempDir story("unloadable");
  story_test::copyStory(kFixture, story.path());
  // The misspelt class also leaves the controller's reference to the sequence without a valid
  // target, which makes this a test of follow-on findings too.
  applyEdit(story.path(), {"scenes/02_Bye.json", R"("class": "LorekitSequence")",
                           R"("class": "LorekitSequense")"});

  const Report report = checkJson(story.path());

  EXPECT_EQ(report.exitCode, 1);
  ASSERT_FALSE(report.document["findings"].empty());
  // The class's own finding only: not also the controller's reference to the sequence.
  EXPECT_EQ(
      report.document["findings"],
      nlohmann::json::array(
          {{{"severity", "error"},
            {"file", "scenes/02_Bye.json"},
            {"line", 15},
            {"column", 23},
            {"pointer", "/objects/1/components/0/class"},
            {"message", "unknown class \"LorekitSequense\"; did you mean \"LorekitSequence\"?"}}}));
}

TEST(StoryCheck, SlipsInNamesGetSuggestionsAndNoFollowOnFindings) {
  // Each edit makes one slip whose consequences could cause further findings; the report must hold
  // the slip alone.
  struct Case {
    const char* what;
    Edit edit;
    const char* expected;  // the only line of the report
  };
  const char* hello = "scenes/01_Hello.json";
  const Case cases[] = {
      {"a class name",
       {hello, R"({"class": "Text"}, {"class": "Localization")",
        R"({"class": "Txt"}, {"class": "Localization")"},
       "scenes/01_Hello.json:41:23: /objects/4/components/0/class: unknown class \"Txt\"; did "
       "you mean \"Text\"?"},
      {"a field name in another case",
       {hello, R"("aValue": "bell")", R"("avalue": "bell")"},
       "scenes/01_Hello.json:36:44: /objects/3/components/1/avalue: unknown field \"avalue\" "
       "for LorekitTriggerOnClick; did you mean \"aValue\"?"},
      {"an id",
       {hello, R"({"keyList": ["lamp"], "valueList": ["lamp"]})",
        R"({"keyList": ["lamp"], "valueList": ["lmp"]})"},
       "scenes/01_Hello.json:25:51: /objects/1/components/0/cachedObjects/valueList/1/valueList/0: "
       "no object or component with id \"lmp\" in this file; did you mean \"lamp\"?"},
      {"an asset path",
       {hello, R"({"asset": "Audio/hello.wav"})", R"({"asset": "Audio/helo.wav"})"},
       "scenes/01_Hello.json:24:56: /objects/1/components/0/cachedObjects/valueList/0/valueList/0: "
       "asset file \"Audio/helo.wav\" does not exist; did you mean \"Audio/hello.wav\"?"},
      {"a sender's class: no finding of the value it would send",
       {hello, R"("class": "LorekitTriggerOnClick")", R"("class": "LorekitTriggerOnClik")"},
       "scenes/01_Hello.json:36:10: /objects/3/components/1/class: unknown class "
       "\"LorekitTriggerOnClik\"; did you mean \"LorekitTriggerOnClick\"?"},
      {"a trailing comma: no finding of what the scene sends",
       {hello, R"({"class": "LorekitTriggerOnClick", "aValue": "bell"})",
        R"({"class": "LorekitTriggerOnClick", "aValue": "bell"},)"},
       "scenes/01_Hello.json:37:7: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    story_test::TempDir story("slipped");
    story_test::copyStory(kFixture, story.path());
    applyEdit(story.path(), c.edit);

    const auto run = e2e::runPlayer({"check", story.path().string()}, false);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, testing::StartsWith(c.expected)) << run.out;
    // Each finding takes one line, so a single line break together with the expected beginning
    // shows that there is no second finding.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
}

TEST(StoryCheck, AWaitATapEndsIsANoteThatStrictLetsPass) {
  story_test::TempDir story("noted");
  story_test::copyStory(kFixture, story.path());
  // Replaces the class along with the value: with WaitForString an unsent value is a warning, as
  // "gong" showed, but WaitForStringOrClick can still be ended by a tap.
  applyEdit(
      story.path(),
      {"Resources/Lorekit/hello_Resource.json",
       R"("class": "WaitForString", "eventGuid": "wait-for-bell", "stringToWaitFor": "bell")",
       R"("class": "WaitForStringOrClick", "eventGuid": "wait-for-bell", "stringToWaitFor": "tap-only")"});

  const Report strict = checkJson(story.path(), {"--strict"});

  // Notes are counted apart from warnings, so even --strict returns 0 with one note present.
  EXPECT_EQ(strict.exitCode, 0) << strict.document.dump(2);
  EXPECT_EQ(strict.document["warnings"], 0);
  EXPECT_EQ(strict.document["notes"], 1);
  EXPECT_EQ(strict.document["findings"][0]["severity"], "note");
  EXPECT_EQ(strict.document["findings"][0]["message"],
            "nothing in the story sends \"tap-only\", only a tap ends it");
}

}  // namespace
