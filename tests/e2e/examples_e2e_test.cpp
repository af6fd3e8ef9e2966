// Each story of stories/examples passes `lorekit check --strict` and plays through with its
// own timeline: its script's lines come in order, ending with "The example is done", and the
// trace shows the feature it is about doing its part.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

// Drives the example stories from a table: each entry names a folder, the log lines to hear and a
// function that inspects the trace of the run. One test walks the table, checking and then playing
// each story. The others stand apart from it: one reads a pixel of a screenshot in five languages,
// one packs the bundle example again and compares the results, and one matches the class names in
// the story format document against those found in the example files.
struct Example {
  const char* folder;
  std::vector<std::string> lines;  // the script's log lines, in order
  // What the feature itself left in the trace.
  std::function<void(const e2e::PlayerRun&)> expect;
  // Options added to the play command only, not to the check. The empty default lets an entry end
  // after its function.
  std::vector<std::string> extra = {};
};

// Values come back as JSON text, so a string keeps its quotes ("\"open\"") while numbers and
// booleans are bare ("1", "false"). Each record of the type must hold the key, as reading an
// absent one from a const record is undefined.
std::vector<std::string> valuesOf(const e2e::PlayerRun& run, const std::string& type,
                                  const std::string& key) {
  std::vector<std::string> out;
  for (const auto& record : run.ofType(type)) out.push_back(record[key].dump());
  return out;
}

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::vector<Example>& examples() {
  static const std::vector<Example> all = {
      {"tap",
       {"Tap the bear", "The bear was tapped"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "trigger", "value"), std::vector<std::string>{"\"bear-tapped\""});
       }},
      {"button",
       {"Press the button", "The button was pressed"},
       [](const e2e::PlayerRun& run) {
         std::vector<std::string> states;
         // Here the JSON string is converted, not dumped, so the expected names carry no extra
         // quotes.
         for (const auto& state : run.ofType("animator_state")) states.push_back(state["state"]);
         EXPECT_EQ(states, (std::vector<std::string>{"up", "down", "up"}));
       }},
      {"spawn",
       {"Tap the sky", "Two butterflies"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "spawn", "copy"),
                   (std::vector<std::string>{"\"Butterfly(Clone)\"", "\"Butterfly(Clone)\""}));
       }},
      {"drag-and-drop",
       {"Put the apples in the basket", "The basket is full", "The apples are back on the grass",
        "The page lets go of the apple"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "drop", "hit"),
                   (std::vector<std::string>{"false", "true", "true", "true"}));
         // Read together with the four drops: the first misses and counts nothing, the next two
         // hits give 1 and 2, the reset takes the count back through 1 to 0, and the last hit
         // makes it 1 again.
         EXPECT_EQ(valuesOf(run, "receiver_count", "count"),
                   (std::vector<std::string>{"1", "2", "1", "0", "1"}))
             << "the reset empties the basket, and the apple let go is counted once";
       }},
      {"inactivity-hint",
       {"Tap the jar", "The jar was found"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "pointer_down", "object"), std::vector<std::string>{"\"Jar\""});
       }},
      {"swipe",
       {"Swipe the drawer open", "The drawer is open"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "swipe", "state"),
                   (std::vector<std::string>{"\"start\"", "\"end\""}));
       }},
      {"shake",
       {"Shake the tablet", "The beans rattle", "Tap the jar this time", "They rattle again"},
       [](const e2e::PlayerRun& run) {
         bool wiggled = false;
         // Other animator states may come before or after; one "wiggle" anywhere in the run is
         // enough.
         for (const auto& state : run.ofType("animator_state"))
           wiggled = wiggled || state["state"] == "wiggle";
         EXPECT_TRUE(wiggled) << "the shake wiggles the jar";
         // The jar rattles twice but is touched once, so the other rattle cannot have come from a
         // tap.
         EXPECT_EQ(run.ofType("pointer_down").size(), 1u) << "the tap does the same";
       }},
      {"tilt-and-ease-back",
       {"Tilt the tablet", "The ball is back where it started"},
       [](const e2e::PlayerRun& run) {
         const auto tilts = run.ofType("tilt");
         // Guards the indexes below. A fatal assertion leaves only this function, and the loop
         // over the examples goes on.
         ASSERT_EQ(tilts.size(), 2u);
         EXPECT_EQ(tilts[0]["tracking"], true);
         EXPECT_EQ(tilts[1]["tracking"], false);
         EXPECT_GT(tilts[1]["x"].get<double>(), 0.5) << "the tilt rolled the ball";
       }},
      {"captions",
       {},
       [](const e2e::PlayerRun& run) {
         // This entry lists no log lines of its own, so apart from the closing line the caption
         // and the voice sound are its whole proof.
         const auto captions = run.ofType("caption");
         ASSERT_EQ(captions.size(), 1u);
         EXPECT_EQ(captions[0]["text"], "He squeaks and waves hello!");
         EXPECT_EQ(valuesOf(run, "sound", "channel"), std::vector<std::string>{"\"voice\""});
       }},
      {"menu",
       {"Pinch to open the menu", "The menu is closed"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "menu", "state"),
                   (std::vector<std::string>{"\"open\"", "\"closed\""}));
         // Without this an empty list would be indexed on the next line.
         ASSERT_FALSE(run.ofType("pinch_start").empty());
         EXPECT_EQ(run.ofType("pinch_start")[0]["forced"], false) << "the fingers open it";
       }},
      {"options-and-gate",
       {"Open the menu, then the options for grown-ups"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "age_gate", "result"), std::vector<std::string>{"\"pass\""});
         EXPECT_EQ(
             valuesOf(run, "link", "url"),
             std::vector<std::string>{"\"https://www.brimwood-books.example/privacy-policy/\""});
       }},
      {"pinch",
       {"Pinch the page with two fingers"},
       [](const e2e::PlayerRun& run) {
         const auto starts = run.ofType("pinch_start");
         ASSERT_EQ(starts.size(), 2u);
         EXPECT_EQ(starts[0]["forced"], false);
         EXPECT_GT(starts[0]["value"].get<double>(), 0) << "fingers coming together";
         EXPECT_LT(starts[1]["value"].get<double>(), 0) << "fingers spreading";
         EXPECT_EQ(run.ofType("pinch_end").size(), 2u);
         EXPECT_TRUE(run.ofType("menu").empty()) << "a pinch on its own opens no menu";
       }},
      {"more-apps",
       {"Open the shelf of more books, then a store page behind the age gate"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "more_apps", "state"),
                   (std::vector<std::string>{"\"downloading\"", "\"loading_pictures\"", "\"shown\"",
                                             "\"closed\""}));
         EXPECT_EQ(valuesOf(run, "more_apps_download", "result"),
                   (std::vector<std::string>{"\"ok\"", "\"ok\"", "\"ok\""}))
             << "the list and its two pictures, from the web folder";
         EXPECT_EQ(valuesOf(run, "age_gate", "result"), std::vector<std::string>{"\"pass\""});
         EXPECT_EQ(
             valuesOf(run, "link", "url"),
             std::vector<std::string>{"\"https://store.example.com/apps/brimwood.bearpicnic\""})
             << "the first entry's store page, opened only behind the gate";
       },
       {"--web-folder", e2e::sourcePath("stories/examples/more-apps/web")}},
      {"bundles",
       {"Tap to visit the garden", "The garden came from a bundle"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "scene", "name"),
                   (std::vector<std::string>{"\"01_Example\"", "\"02_Garden\""}));
         EXPECT_EQ(run.ofType("bundle_fetch_done").size(), 1u);
         EXPECT_TRUE(run.ofType("bundle_fetch_failed").empty());
       },
       {"--web-folder", e2e::sourcePath("stories/examples/bundles/web")}},
      {"sounds",
       {"The music box plays", "The music box is quiet"},
       [](const e2e::PlayerRun& run) {
         const auto sounds = run.ofType("sound");
         ASSERT_EQ(sounds.size(), 2u);
         EXPECT_EQ(sounds[0]["channel"], "music");
         EXPECT_EQ(sounds[0]["loop"], true);
         EXPECT_EQ(sounds[0]["end"], 0.3) << "a looping chunk of the chime";
         EXPECT_EQ(sounds[1]["channel"], "crossfadeaudio");
         EXPECT_EQ(sounds[1]["clip"], "bear_thanks");
         // The trace holds a single stop, for the second sound; the looping music gets none.
         EXPECT_EQ(valuesOf(run, "sound_stop", "channel"),
                   std::vector<std::string>{"\"crossfadeaudio\""});
       }},
      {"script-events",
       {"Wait one frame", "The lamp is lit", "Send any trigger"},
       [](const e2e::PlayerRun& run) {
         EXPECT_EQ(valuesOf(run, "trigger", "value"),
                   (std::vector<std::string>{"\"lamp-lit\"", "\"anything\""}));
         // The comparison of log lines ignores lines it does not expect, so a line that must not
         // appear needs its own check.
         EXPECT_FALSE(run.log("This line is jumped over").has_value()) << "the jump skips it";
         EXPECT_EQ(valuesOf(run, "animation_event", "function"),
                   (std::vector<std::string>{"\"DebugLog\"", "\"TriggerString\"",
                                             "\"DestroyGameObject\""}));
       }},
      {"platform",
       {"The television and watch parts come along"},
       [](const e2e::PlayerRun& run) {
         // Any warning or error in the log fails this example, even if its expected lines are all
         // heard.
         for (const auto& record : run.ofType("log"))
           EXPECT_EQ(record["level"], "info") << record.dump();
       }},
      {"languages",
       {"Localization->text: Hallo!"},
       [](const e2e::PlayerRun&) {},
       {"--language", "de"}},
  };
  return all;
}

TEST(Examples, EachPassesTheStrictCheckAndPlaysThroughItsTimeline) {
  for (const Example& example : examples()) {
    SCOPED_TRACE(example.folder);
    const std::string story = e2e::sourcePath(std::string("stories/examples/") + example.folder);
    const auto check = e2e::runPlayer({"check", story, "--strict"}, false);
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(check.out, "");

    std::vector<std::string> args{
        "play",      story, "--headless", "--input", story + "/input/play-through.json",
        "--seconds", "6"};
    // The extra options go last, after the ones shared by all examples.
    args.insert(args.end(), example.extra.begin(), example.extra.end());
    const auto run = e2e::runPlayer(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> wanted = example.lines;
    wanted.push_back("The example is done");
    std::vector<std::string> heard;
    for (const auto& record : run.ofType("log")) {
      const std::string message = record.value("message", "");
      // Keeps only messages that equal a wanted line, in the order heard and with repeats. Other
      // log output is thus allowed, but a wanted line that comes twice, late or not at all makes
      // the lists differ. For "tap" the list must be "Tap the bear", "The bear was tapped", "The
      // example is done".
      if (std::find(wanted.begin(), wanted.end(), message) != wanted.end())
        heard.push_back(message);
    }
    EXPECT_EQ(heard, wanted);
    // Reached even when the lines above differ, so one run shows both kinds of failure.
    example.expect(run);
  }
}

// The languages example's flag is the device language's: the pixel at (452, 240) (from the
// bottom-left) lies in a part of the flag that has a different colour in each language.
TEST(Examples, TheLanguagesFlagIsTheDeviceLanguages) {
  const std::pair<const char*, std::array<int, 3>> cases[] = {
      {"en", {255, 255, 255}}, {"fr", {0, 35, 149}}, {"de", {0, 0, 0}},
      {"es", {170, 21, 27}},   {"pt", {0, 102, 0}},
  };
  story_test::TempDir dir("languages-flag");
  for (const auto& [language, colour] : cases) {
    SCOPED_TRACE(language);
    // The language is part of the name, so the five screenshots can share one folder.
    const auto shot = dir.path() / (std::string(language) + ".png");
    const auto run = e2e::runPlayer(
        {"play", e2e::sourcePath("stories/examples/languages"), "--headless", "--seconds", "1.5",
         "--language", language, "--screenshot-at", "1:" + shot.string()},
        false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three bytes a pixel whatever the file holds, which is why the
    // offset below is multiplied by 3.
    stbi_uc* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    // Image rows are stored from the top, while 240 counts from the bottom: in a picture 768 high
    // it is row 768 - 1 - 240 = 527. The cast makes the multiplication run in size_t rather than
    // int.
    const stbi_uc* pixel = pixels + (static_cast<size_t>(height - 1 - 240) * width + 452) * 3;
    // A non-fatal check, so the pixels are freed on a mismatch too.
    EXPECT_EQ((std::array<int, 3>{pixel[0], pixel[1], pixel[2]}), colour);
    stbi_image_free(pixels);
  }
}

// The bundle example's committed archive is what `lorekit bundle` packs from its bundle
// folder today, so an edit of the garden without packing again cannot pass unnoticed.
TEST(Examples, TheBundleExamplesArchiveIsPackedFromItsFolder) {
  const std::filesystem::path story = e2e::sourcePath("stories/examples/bundles");
  story_test::TempDir copy("bundle-example");
  // Packing runs on a copy, so whatever the command writes into the story folder leaves the
  // committed files alone and the comparisons below still have the old state to compare with.
  std::filesystem::copy(story, copy.path() / "story", std::filesystem::copy_options::recursive);
  const auto packed = e2e::runPlayer(
      {"bundle", (copy.path() / "story").string(), "--out", (copy.path() / "out").string()}, false);
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  // Compared as parsed JSON, so spacing and key order do not matter.
  EXPECT_EQ(nlohmann::json::parse(e2e::readFile(copy.path() / "story" / "bundles.json")),
            nlohmann::json::parse(e2e::readFile(story / "bundles.json")));
  // Compared byte for byte, so packing the same folder must give the same archive each time.
  EXPECT_EQ(e2e::readFile(copy.path() / "out" / "02_garden-hd.tar.gz"),
            e2e::readFile(story / "web/www.brimwood-books.example/bundles/02_garden-hd.tar.gz"));
}

// The classes docs/story-format.md lists: the names in the first column of its tables whose
// first heading is "class". The asset loaders' table ("| class | files |") comes back apart,
// each class with the file endings it loads.
struct ListedClasses {
  std::vector<std::string> named;                           // named by scenes and scripts
  // The second part is the rest of the row from its second bar on, with the backticks still around
  // each ending.
  std::vector<std::pair<std::string, std::string>> assets;  // class, the endings column
};

ListedClasses listedClasses() {
  ListedClasses listed;
  std::ifstream doc(e2e::sourcePath("docs/story-format.md"));
  // Matches only a whole word in backticks; a cell with several such words gives several classes.
  const std::regex name("`([A-Za-z0-9_]+)`");
  // Remembers which kind of table the current line belongs to. A class heading sets it, and any
  // line that does not begin with a bar resets it, so rows under other headings are passed over as
  // long as such a line stands before their table.
  enum class Table { None, Named, Assets } table = Table::None;
  for (std::string line; std::getline(doc, line);) {
    if (line.starts_with("| class |")) {
      // Both headings begin with "| class |", so the longer one has to be told apart here.
      table = line.starts_with("| class | files |") ? Table::Assets : Table::Named;
      continue;
    }
    if (!line.starts_with("|")) table = Table::None;
    if (table == Table::None || line.starts_with("|---")) continue;
    // The search starts at 1 to pass the opening bar. For "| `Text` | words |" it finds 9, and the
    // cell is the 8 characters between the bars.
    const auto second = line.find('|', 1);
    const std::string first = line.substr(1, second - 1);
    for (std::sregex_iterator it(first.begin(), first.end(), name), end; it != end; ++it) {
      if (table == Table::Named)
        listed.named.push_back((*it)[1]);
      else
        listed.assets.emplace_back((*it)[1], line.substr(second));
    }
  }
  return listed;
}

// What the example stories use: every "class" they name (short name), and the file endings
// of their files.
struct UsedClasses {
  std::set<std::string> named;
  std::set<std::string> endings;
};

UsedClasses usedClasses() {
  UsedClasses used;
  // The pattern itself contains a bracket followed by a quote, which would end a plain raw string;
  // hence the "re" delimiter.
  const std::regex named(R"re("class"\s*:\s*"([^"]+)")re");
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(e2e::sourcePath("stories/examples"))) {
    if (!entry.is_regular_file()) continue;
    // Taken before the JSON test below, so pictures, sounds and other files count by their ending
    // as well.
    used.endings.insert(entry.path().extension().string());
    if (entry.path().extension() != ".json") continue;
    const std::string text = e2e::readFile(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
      const std::string full = (*it)[1];
      // Drops everything up to the last dot, so "A.B.Text" becomes "Text". Without a dot rfind
      // gives npos, and npos + 1 wraps to 0, which keeps the whole name.
      used.named.insert(full.substr(full.rfind('.') + 1));
    }
  }
  return used;
}

TEST(Examples, TogetherUseEveryClassTheStoryFormatLists) {
  const ListedClasses listed = listedClasses();
  // Without a lower limit a changed heading in the document would give an empty list, and the test
  // would pass with nothing compared.
  ASSERT_GT(listed.named.size(), 80u) << "the class tables of the story format were not found";
  ASSERT_EQ(listed.assets.size(), 3u);
  const UsedClasses used = usedClasses();
  std::vector<std::string> unused;
  for (const std::string& name : listed.named)
    if (!used.named.contains(name)) unused.push_back(name);
  // An asset class counts when an example holds a file it loads; ".json" is left out, as
  // every story holds scene and script files of that ending.
  for (const auto& [name, endings] : listed.assets) {
    bool found = false;
    // The backticks are part of the search, so an ending matches only as a whole: ".js" is not
    // found in "`.json`".
    for (const std::string& ending : used.endings)
      found = found || (ending != ".json" && endings.find("`" + ending + "`") != std::string::npos);
    if (!found) unused.push_back(name);
  }
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the names
  // that are left over.
  EXPECT_EQ(unused, std::vector<std::string>{}) << "classes no example story uses";
}

}  // namespace
