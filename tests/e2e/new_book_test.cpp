// `lorekit new` writes a book that passes `lorekit check --strict` and plays through with its
// own timeline, in English and in French, with its menu and its parental gate.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

using ::testing::HasSubstr;

// Collects one field from each record of the given type, in trace order, so a comparison with a
// full list checks order and count at once. A record without the key adds an empty string and
// shows up as a mismatch. The field has to hold a string: the JSON library throws when `value`
// finds another type than its default.
std::vector<std::string> valuesOf(const e2e::PlayerRun& run, const std::string& type,
                                  const std::string& key) {
  std::vector<std::string> values;
  for (const auto& record : run.ofType(type)) values.push_back(record.value(key, ""));
  return values;
}

TEST(NewBook, IsCleanUnderTheStrictCheckAndPlaysThroughWithItsOwnTimeline) {
  story_test::TempDir scratch("new-book");
  const std::string book = (scratch.path() / "my-book").string();

  // The `false` keeps runPlayer from adding "--trace FILE", so `new` gets exactly these arguments.
  const auto made = e2e::runPlayer({"new", book}, false);
  ASSERT_EQ(made.exitCode, 0) << made.err;
  EXPECT_THAT(made.out, HasSubstr("lorekit play " + book));
  // Pretty-printed, for an author to read.
  EXPECT_THAT(e2e::readFile(scratch.path() / "my-book/story.json"),
              HasSubstr("{\n  \"title\": \"My First Book\",\n"));
  // The space after the colon is part of the check: compact JSON would read "scriptEvents":[ and
  // not match.
  EXPECT_THAT(e2e::readFile(scratch.path() / "my-book/scenes/02_Tap.json"),
              HasSubstr("\"scriptEvents\": ["));

  const auto check = e2e::runPlayer({"check", book, "--strict"}, false);
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  // The exit code alone could hide remarks that don't fail the check, so standard output has to be
  // empty too.
  EXPECT_EQ(check.out, "");

  const std::string timeline = book + "/input/play-through.json";
  const auto english =
      e2e::runPlayer({"play", book, "--headless", "--seconds", "12", "--input", timeline});
  const auto french = e2e::runPlayer(
      {"play", book, "--headless", "--seconds", "12", "--input", timeline, "--language", "fr"});

  // Pages, triggers and the closing animation have to be the same in both languages; only the
  // captions, compared below, differ. The loop goes over pointers so that neither run with its
  // whole trace is copied.
  for (const auto* run : {&english, &french}) {
    ASSERT_EQ(run->exitCode, 0) << run->err;
    EXPECT_EQ(valuesOf(*run, "scene", "name"),
              (std::vector<std::string>{"01_Title", "02_Tap", "03_Drag"}));
    EXPECT_EQ(valuesOf(*run, "trigger", "value"),
              (std::vector<std::string>{"ball-tapped", "apple-in-basket"}));
    EXPECT_EQ(valuesOf(*run, "animator_trigger", "trigger").back(), "wiggle");
    // A run can exit with 0 and still have written warnings, so standard error is searched as
    // well.
    EXPECT_EQ(run->err.find("warning"), std::string::npos) << run->err;
  }
  EXPECT_EQ(valuesOf(english, "caption", "text"),
            (std::vector<std::string>{"This is my first book.", "Here is a red ball.", "Tap it!",
                                      "Put the apple in the basket.", "Well done!"}));
  EXPECT_EQ(valuesOf(french, "caption", "text"),
            (std::vector<std::string>{"Voici mon premier livre.", "Voici une balle rouge.",
                                      "Touche-la !", "Mets la pomme dans le panier.", "Bravo !"}));
}

TEST(NewBook, ItsMenuChangesThePageAndItsGrownUpsButtonIsBehindTheGate) {
  story_test::TempDir scratch("new-book-menu");
  const std::string book = (scratch.path() / "book").string();
  ASSERT_EQ(e2e::runPlayer({"new", book}, false).exitCode, 0);
  // The Menu button, "Grown-ups", the age 18 and "Check"; then the menu again and "Basket".
  const auto input = scratch.write("menu.json", R"([
    {"time": 0.5, "tap": [970, 714]},
    {"time": 2.2, "tap": [362, 234]},
    {"time": 2.6, "tap": [392, 494]},
    {"time": 3.0, "tap": [512, 314]},
    {"time": 3.4, "tap": [712, 144]},
    {"time": 5.5, "tap": [970, 714]},
    {"time": 7.5, "tap": [762, 424]}
  ])");

  // Nine seconds leave a second and a half after the last tap, at 7.5, for the page to change.
  const auto run =
      e2e::runPlayer({"play", book, "--headless", "--seconds", "9", "--input", input.string()});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  // One single pass, though the menu is used twice: choosing "Basket" must not bring up the gate.
  EXPECT_EQ(valuesOf(run, "age_gate", "result"), std::vector<std::string>{"pass"});
  EXPECT_EQ(valuesOf(run, "link", "url"),
            std::vector<std::string>{"https://www.example.com/moreapps/google.html"});
  // Only the page chosen in the menu is expected here; the opening page is not listed as a change.
  EXPECT_EQ(valuesOf(run, "scene_change", "scene"), std::vector<std::string>{"03_Drag"});
}

TEST(NewBook, ADeviceLanguageTheBookLacksPlaysItInEnglish) {
  story_test::TempDir scratch("new-book-german");
  const std::string book = (scratch.path() / "book").string();
  ASSERT_EQ(e2e::runPlayer({"new", book}, false).exitCode, 0);

  const auto run =
      e2e::runPlayer({"play", book, "--headless", "--seconds", "1", "--language", "de"});

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.log("German")) << "the device's language is still named";
  // `log` compares whole messages, so the space at the end belongs to the expected text.
  EXPECT_TRUE(run.log("no supported language. reverting to EN. "));
  EXPECT_TRUE(run.log("Localization->text: My First Book"));
  EXPECT_EQ(valuesOf(run, "caption", "text"), std::vector<std::string>{"This is my first book."});
}

TEST(NewBook, ARecordingWithALanguageSuffixIsPlayedInThatLanguageUnderTheSameCaptions) {
  story_test::TempDir scratch("new-book-voices");
  const std::string book = (scratch.path() / "book").string();
  ASSERT_EQ(e2e::runPlayer({"new", book}, false).exitCode, 0);
  // The copy has to be in place before the check and both runs below. Its sound is identical to
  // the original's, so only the clip name in the trace tells which recording was played.
  std::filesystem::copy_file(scratch.path() / "book/Audio/title.wav",
                             scratch.path() / "book/Audio/title.fr.wav");

  const auto check = e2e::runPlayer({"check", book, "--strict"}, false);
  const auto french =
      e2e::runPlayer({"play", book, "--headless", "--seconds", "1", "--language", "fr"});
  const auto english = e2e::runPlayer({"play", book, "--headless", "--seconds", "1"});

  EXPECT_EQ(check.exitCode, 0) << check.out;
  ASSERT_EQ(french.exitCode, 0) << french.err;
  // Clips are traced without ".wav", so the French file appears as "title.fr" and the plain one,
  // in the English run below, as "title".
  EXPECT_EQ(valuesOf(french, "sound", "clip"), std::vector<std::string>{"title.fr"});
  EXPECT_EQ(valuesOf(french, "caption", "text"),
            std::vector<std::string>{"Voici mon premier livre."});
  EXPECT_EQ(valuesOf(english, "sound", "clip"), std::vector<std::string>{"title"});
}

TEST(NewBook, RefusesAFolderThatHoldsSomething) {
  story_test::TempDir scratch("new-book-taken");
  scratch.write("taken/notes.txt", "mine");

  const auto run = e2e::runPlayer({"new", (scratch.path() / "taken").string()}, false);

  // An ordinary exit with code 2 is required; a run ended by a signal would leave -1 here.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("already exists and is not an empty folder"));
  // Refusing is not enough: the file that was already there must keep its content.
  EXPECT_EQ(e2e::readFile(scratch.path() / "taken/notes.txt"), "mine");
}

}  // namespace
