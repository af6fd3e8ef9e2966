// Screenshots of runs of the real program (--screenshot-at), checked by their pixels, and the
// player's --log-level and --stats.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/run_player.h"

namespace {

using Rgba = std::array<int, 4>;

// An image as rows from the top, four bytes a pixel with no padding between rows. A default one
// has no size and no pixels, which is what readPng returns when it can't load a file. No method
// checks bounds, so tests that look at fixed spots assert the size first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // x from the left, y from the top.
  Rgba at(int x, int y) const {
    // At 1024 pixels wide, (2, 1) gives (1 * 1024 + 2) * 4 = 4104, the index of that pixel's red
    // byte.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Each of red, green and blue must lie within the tolerance by itself, limits included: 161 with
  // tolerance 25 accepts 136 to 186. Alpha is not compared, so the 255 in the expected colours has
  // no effect.
  bool near(int x, int y, Rgba expected, int tolerance) const {
    const Rgba p = at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - expected[c]) > tolerance) return false;
    return true;
  }
  // One white pixel in the square is enough, as letters cover only part of it. Radius 12 searches
  // 25 x 25 pixels, and tolerance 40 counts a pixel as white from 215 up in all three colours. The
  // whole square must lie inside the picture.
  bool whiteAround(int x, int y, int radius) const {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (near(x + dx, y + dy, {255, 255, 255, 255}, 40)) return true;
    return false;
  }
};

// A missing or unreadable file gives an empty Picture instead of an error, so it is the caller's
// check of the size that makes the test fail.
Picture readPng(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  // The last argument makes stb deliver four channels whatever the file holds, which the index in
  // at() relies on; channels receives the file's own count and is not used.
  stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
  if (pixels == nullptr) return picture;
  // The pixels are copied, so the Picture owns its bytes and stb's buffer can be freed straight
  // away.
  picture.rgba.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return picture;
}

std::string sampleStory() {
  return e2e::sourcePath("stories/sample");
}

std::string describe(Rgba p) {
  return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// The title page: camera at the origin, 76.8 pixels a unit on the 1024 x 768 screen.
TEST(Screenshots, TheSamplesFirstPageShowsItsPicturesTitleAndCaption) {
  story_test::TempDir scratch("sample-shot");
  const auto file = scratch.path() / "title.png";
  // The shot is due at 1 s, exactly the run's length, so a time equal to the end must still be
  // served; a time beyond it makes the run fail, as a later test shows.
  const auto run = e2e::runPlayer({"play", sampleStory(), "--headless", "--seconds", "1",
                                   "--screenshot-at", "1:" + file.string()},
                                  false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture shot = readPng(file);
  // An assertion that stops the test, because the fixed spots below would index past the pixels of
  // a missing or smaller picture.
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  struct Spot {
    const char* what;
    int x, y;
    Rgba colour;
  };
  // A spot's place follows from the scale: the left apple at (236, 651) is 276 pixels left of and
  // 267 below the middle (512, 384), about 3.6 units left and 3.5 down. Moving the camera or an
  // object means working these out again.
  const Spot spots[] = {
      {"Little Bear's fur", 512, 470, {161, 97, 33, 255}},
      {"the left apple", 236, 651, {199, 25, 0, 255}},
      {"the right apple", 789, 651, {199, 25, 0, 255}},
      {"the title's panel", 150, 238, {225, 80, 55, 255}},
      {"the meadow", 60, 740, {94, 166, 58, 255}},
  };
  for (const Spot& spot : spots) {
    EXPECT_TRUE(shot.near(spot.x, spot.y, spot.colour, 25))
        << spot.what << " at " << spot.x << "," << spot.y << " is "
        << describe(shot.at(spot.x, spot.y));
  }
  // A bright morning sky, not a grey page.
  const Rgba sky = shot.at(512, 330);
  // Grey has equal channels, so it can't have blue above 230 and red below 200 at once.
  EXPECT_GT(sky[2], 230) << describe(sky);
  EXPECT_LT(sky[0], 200) << describe(sky);
  // The caption panel is opaque: its own dark blue, whatever is behind it; the caption is
  // written on it, and the sky shows on either side of it.
  EXPECT_TRUE(shot.near(150, 68, {20, 30, 70, 255}, 4)) << describe(shot.at(150, 68));
  // Compared with the sky sampled above, not a fixed colour. The panel's blue is about 70 and the
  // sky's above 230, so a panel reaching out to x = 60 would fail here.
  EXPECT_TRUE(shot.near(60, 68, sky, 40)) << describe(shot.at(60, 68));
  EXPECT_TRUE(shot.whiteAround(512, 68, 12));
  EXPECT_FALSE(shot.whiteAround(512, 150, 6));  // below the panel: sky, no letters
  EXPECT_TRUE(shot.whiteAround(512, 238, 12));  // the title
}

// Every later page during the play-through, each shot while its picture is settled: what the
// page's words say is there is where it belongs.
TEST(Screenshots, EveryPageOfTheSampleShowsItsPicturesWhereTheyBelong) {
  story_test::TempDir scratch("sample-pages");
  struct Spot {
    const char* what;
    int x, y;
    Rgba colour;
  };
  // The name only labels failures. The seconds are both the time of the shot and the name of its
  // file, so no two entries may share a time.
  struct Page {
    const char* name;
    double seconds;
    std::vector<Spot> spots;
  };
  const Rgba fur{161, 97, 33, 255}, meadow{94, 166, 58, 255}, floor{185, 122, 69, 255};
  // Some pages appear twice, to show what the input changed: the drawer closed at 37 s and open at
  // 40.5 s, the ball's page before and after the roll. The times depend on the recorded input, so
  // a change to that file can move them.
  const std::vector<Page> pages = {
      {"02_Emporium toy shop",
       4,
       {{"the wallpaper", 130, 170, {255, 237, 202, 255}},
        {"the duck on the top shelf", 90, 205, {242, 200, 2, 255}},
        {"Little Bear on the shop floor", 512, 600, fur},
        {"the floor", 100, 720, {190, 125, 65, 255}}}},
      {"03_Bear meadow",
       14,
       {{"Little Bear's fur", 358, 515, fur},
        {"the next button", 842, 691, {60, 170, 90, 255}},
        {"the meadow", 60, 740, meadow}}},
      {"04_Basket apple tree",
       21,
       {{"the first apple, on the tree", 205, 235, {202, 23, 0, 255}},
        {"the tree's leaves", 330, 170, {125, 219, 0, 255}},
        {"the basket on the grass", 673, 560, {255, 212, 0, 255}},
        {"the meadow", 60, 740, meadow}}},
      {"05_Pinch afternoon",
       31,
       {{"Little Bear under the tree", 604, 530, fur},
        {"the golden sky", 700, 300, {248, 203, 130, 255}}}},
      {"06_Drawer closed",
       37,
       {{"the drawer's front", 160, 384, {201, 138, 76, 255}},
        {"the evening window", 650, 250, {246, 169, 107, 255}},
        {"the bedroom floor", 512, 600, floor}}},
      {"06_Drawer open",
       40.5,
       {{"the left red sock", 267, 350, {226, 59, 59, 255}},
        {"the right red sock", 295, 347, {226, 59, 59, 255}}}},
      {"07_Jar",
       43,
       {{"the jar's lid", 512, 342, {216, 60, 60, 255}},
        {"a bean in the jar", 512, 420, {181, 71, 43, 255}},
        {"the bedroom floor", 512, 600, floor}}},
      {"08_Ball bedtime",
       49,
       {{"the night in the window", 700, 225, {29, 42, 90, 255}},
        {"Little Bear in bed", 760, 390, fur},
        {"the blanket", 850, 460, {95, 158, 224, 255}}}},
      {"08_Ball rolled",
       54,
       {{"the ball where it stopped on the floor", 595, 640, {255, 76, 125, 255}},
        {"the floor it left", 512, 600, floor}}},
  };
  // The run must outlast the last shot, at 54 s: a shot not reached before the end makes the
  // player exit with 2. A later page needs a longer run here too.
  std::vector<std::string> args{"play",
                                sampleStory(),
                                "--headless",
                                "--input",
                                sampleStory() + "/input/play-through.json",
                                "--seconds",
                                "54.5"};
  // std::to_string writes six decimals, so 40.5 becomes "40.500000.png". The option and the
  // reading loop both call this, so they agree on the name.
  auto fileOf = [&](const Page& page) {
    return scratch.path() / (std::to_string(page.seconds) + ".png");
  };
  // The option is repeated, once for each entry, so a single play-through yields all the pictures.
  for (const Page& page : pages) {
    args.push_back("--screenshot-at");
    args.push_back(std::to_string(page.seconds) + ":" + fileOf(page).string());
  }
  const auto run = e2e::runPlayer(args, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const Picture shot = readPng(fileOf(page));
    // This ends the whole test at the first missing picture, so the pages after it go unchecked.
    ASSERT_EQ(shot.width, 1024);
    for (const Spot& spot : page.spots) {
      EXPECT_TRUE(shot.near(spot.x, spot.y, spot.colour, 25))
          << spot.what << " at " << spot.x << "," << spot.y << " is "
          << describe(shot.at(spot.x, spot.y));
    }
    // One caption style on every page: the opaque panel at the top, the round buttons clear
    // of it in the corners.
    EXPECT_TRUE(shot.near(300, 30, {20, 30, 70, 255}, 4)) << "the caption panel";
    const Rgba panel{20, 30, 70, 255}, button{40, 60, 120, 255};
    // The two buttons mirror each other: 54 from the left and 1024 - 54 = 970. The gaps at 100 and
    // 924 are paired the same way.
    EXPECT_TRUE(shot.near(54, 76, button, 25)) << "the captions button";
    EXPECT_TRUE(shot.near(970, 76, button, 25)) << "the menu button";
    for (const int x : {100, 924}) {
      // A gap must show neither colour: a panel grown too wide matches the first test, a button
      // grown too large the second.
      EXPECT_FALSE(shot.near(x, 54, panel, 25) || shot.near(x, 54, button, 25))
          << "the gap between a button and the panel at " << x << " is "
          << describe(shot.at(x, 54));
    }
  }
}

TEST(Screenshots, HeadlessFramesRepeatAndTheWindowShowsTheSameFrame) {
  story_test::TempDir scratch("shot-repeat");
  // The title page holds still from its first frames on, so a window's frame at about the
  // same time shows the same picture.
  auto shoot = [&](const std::string& name, std::vector<std::string> extra,
                   const std::vector<std::string>& environment) {
    const auto file = scratch.path() / name;
    // 45 frames at 30 a second last 1.5 s, so the shot at 0.5 s falls well inside the run.
    std::vector<std::string> args{
        "play",  sampleStory(), "--frames",        "45",
        "--fps", "30",          "--screenshot-at", "0.5:" + file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = e2e::runPlayer(args, false, environment);
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this lambda
    // returns a Picture.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readPng(file);
  };
  const Picture first = shoot("a.png", {"--headless"}, {});
  const Picture second = shoot("b.png", {"--headless"}, {});
  // Without this, two failed shots would give two empty pictures, which compare as equal.
  ASSERT_EQ(first.width, 1024);
  EXPECT_EQ(first.rgba, second.rgba);
  // A window on SDL's dummy video driver, 1024 x 768 like the story: the same picture,
  // up to the blending of edges, which the window's pixel format may round differently.
  const Picture windowed = shoot("w.png", {}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  // The loop below uses the first picture's index for both, so the sizes must match.
  ASSERT_EQ(windowed.width, first.width);
  ASSERT_EQ(windowed.height, first.height);
  size_t differing = 0;
  // This counts bytes, not pixels, and includes alpha. The picture has 1024 * 768 * 4 = 3145728
  // bytes, so fewer than 31457 may differ by more than 8.
  for (size_t i = 0; i < first.rgba.size(); ++i)
    if (std::abs(int(first.rgba[i]) - int(windowed.rgba[i])) > 8) ++differing;
  EXPECT_LT(differing, first.rgba.size() / 100) << differing << " bytes differ";
}

// story.json's "font" draws the story's texts: the sample's Andika letters differ from the
// system's, and a font file SDL_ttf cannot open leaves the system's font, with a warning.
TEST(Screenshots, TheStorysFontDrawsItsTexts) {
  // fontKey is pasted into the JSON right after the resolution, so it must be empty or begin with
  // a comma. An empty font writes no font file.
  auto shoot = [](const std::string& name, const std::string& fontKey, const std::string& font) {
    story_test::TempDir story(name);
    story.write(
        "story.json",
        R"({"title": "Letters", "scenes": ["Main"], "resolution": [320, 200])" + fontKey + "}");
    if (!font.empty()) story.write("Fonts/font.ttf", font);
    story.write("scenes/Main.json", R"({"objects": [{"name": "Words",
        "transform": {"localPosition": [160, 100, 0]},
        "components": [{"class": "Text", "text": "Illa gap", "size": [300, 80],
                        "fontSize": 48}]}]})");
    const auto file = story.path() / "shot.png";
    const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "2",
                                     "--screenshot-at", "0:" + file.string()},
                                    false);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The run is returned too, because the font warning is looked for in its output.
    return std::make_pair(readPng(file), run);
  };
  // One flag a pixel, row by row, so pictures of equal size can be compared index by index.
  // Tolerance 60 counts a pixel as lit from 195 up in each colour, which leaves out the darker
  // blended edges.
  auto lettersOf = [](const Picture& shot) {
    std::vector<bool> white;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        white.push_back(shot.near(x, y, {255, 255, 255, 255}, 60));
    return white;
  };
  const std::string andika = e2e::readFile(sampleStory() + "/Fonts/Andika-Regular.ttf");
  // Makes sure the font was really read: an empty string would make shoot write no font file at
  // all.
  ASSERT_GT(andika.size(), 100000u);
  const auto [system, systemRun] = shoot("font-system", "", "");
  const auto [own, ownRun] = shoot("font-own", R"(, "font": "Fonts/font.ttf")", andika);
  // These bytes open with "true", a tag TrueType files can start with, but no font tables follow,
  // so looking at the first four bytes alone would not reveal the fault.
  const auto [broken, brokenRun] =
      shoot("font-broken", R"(, "font": "Fonts/font.ttf")", std::string("true") + "broken");
  const auto systemLetters = lettersOf(system), ownLetters = lettersOf(own);
  const auto lit = [](const std::vector<bool>& white) {
    return std::count(white.begin(), white.end(), true);
  };
  // Both pictures must really contain letters; otherwise a blank one would pass as "different"
  // below.
  EXPECT_GT(lit(systemLetters), 500);
  EXPECT_GT(lit(ownLetters), 500);
  size_t differing = 0;
  for (size_t i = 0; i < ownLetters.size(); ++i) differing += ownLetters[i] != systemLetters[i];
  EXPECT_GT(differing, 300u) << "the story's font draws other letters than the system's";
  EXPECT_EQ(lettersOf(broken), systemLetters) << "a font that cannot be opened leaves the system's";
  // Drawing happens after the frame's trace, so the warning shows in the output.
  const auto warned = [](const e2e::PlayerRun& run) {
    return (run.out + run.err).find("The story's font is not used: ") != std::string::npos;
  };
  EXPECT_TRUE(warned(brokenRun)) << brokenRun.out << brokenRun.err;
  // The story's own font must load without the warning, so the differing letters can't come from a
  // fallback.
  EXPECT_FALSE(warned(ownRun));
}

TEST(Screenshots, TheStorysResolutionIsTheScreenAndASceneWithoutCameraGetsTheDefaultView) {
  story_test::TempDir story("small-screen");
  story.write("story.json", R"({"title": "Small", "scenes": ["Main"], "resolution": [320, 200]})");
  // 100 x 100 pixels of red at world (2, 1): with the default view 10 units high, 20 pixels
  // a unit, so a 20-pixel square centred 40 right of and 20 above the middle.
  std::vector<std::uint8_t> red(100 * 100 * 4);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
  }
  // stbi_write_png creates no folders and returns 0 when it can't open the file, so the folder has
  // to come first. The 400 is the bytes in a row, 100 pixels of 4.
  std::filesystem::create_directories(story.path() / "Sprites");
  ASSERT_NE(
      stbi_write_png((story.path() / "Sprites/red.png").c_str(), 100, 100, 4, red.data(), 400), 0);
  // The scale is 200 pixels / 10 units = 20, so the dot's centre lands at 160 + 2 * 20 = 200
  // across and 100 - 1 * 20 = 80 down.
  story.write("scenes/Main.json", R"({"objects": [{"name": "Dot",
      "transform": {"localPosition": [2, 1, 0]},
      "components": [{"class": "SpriteRenderer", "sprite": {"asset": "Sprites/red.png"}}]}]})");
  const auto file = story.path() / "shot.png";
  const auto run = e2e::runPlayer({"play", story.path().string(), "--headless", "--frames", "2",
                                   "--screenshot-at", "0:" + file.string()},
                                  false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture shot = readPng(file);
  ASSERT_EQ(shot.width, 320);
  ASSERT_EQ(shot.height, 200);
  EXPECT_TRUE(shot.near(200, 80, {255, 0, 0, 255}, 0)) << describe(shot.at(200, 80));
  // The square spans about 190 to 210 across and 70 to 90 down. This spot is just inside its top
  // left corner and the next just outside its left edge, so a wrong scale fails one of them.
  EXPECT_TRUE(shot.near(191, 71, {255, 0, 0, 255}, 0));
  EXPECT_FALSE(shot.near(188, 80, {255, 0, 0, 255}, 60));
  EXPECT_FALSE(shot.near(160, 100, {255, 0, 0, 255}, 60));  // nothing at the origin
}

TEST(Screenshots, BadRequestsAreRefusedAndMissedOnesFailTheRun) {
  story_test::TempDir scratch("shot-errors");
  struct Case {
    std::string value;
    std::string message;
  };
  // Each value breaks one rule and keeps those before it, so the message shows which check refused
  // it. NaN needs a check of its own kind, as it does not compare as below 0.
  const Case cases[] = {
      {"2", "expected SECONDS:FILE.png"},
      {"soon:x.png", "the seconds must be a finite number from 0"},
      {"-1:x.png", "the seconds must be a finite number from 0"},
      {"nan:x.png", "the seconds must be a finite number from 0"},
      {"1:x.jpg", "the file must be named like NAME.png"},
      {"1:" + (scratch.path() / "no-such-folder" / "x.png").string(), "there is no folder"},
  };
  for (const Case& c : cases) {
    const auto run = e2e::runPlayer(
        {"play", sampleStory(), "--headless", "--frames", "2", "--screenshot-at", c.value}, false);
    EXPECT_EQ(run.exitCode, 2) << c.value << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.value << ": " << run.err;
  }
  // This request is well formed, so the run starts, and only its end at 1 s shows that the shot at
  // 5 s can't be taken. It exits with 2, like the refused values.
  const auto late = scratch.path() / "late.png";
  const auto run = e2e::runPlayer({"play", sampleStory(), "--headless", "--seconds", "1",
                                   "--screenshot-at", "5:" + late.string()},
                                  false);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("the screenshot at 5 s (" + late.string() +
                         ") was not taken: the run ended first"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(late));
}

TEST(PlayerOutput, TheLogLevelHidesLinesBelowItFromTheOutputButNotFromTheTrace) {
  const std::vector<std::string> play{"play", sampleStory(), "--headless", "--seconds", "1"};
  const auto all = e2e::runPlayer(play);
  ASSERT_EQ(all.exitCode, 0) << all.err;
  // The line shows at the default level, so its absence in the quiet run below is the option's
  // doing.
  EXPECT_NE(all.out.find("Welcome to the Toy Emporium\n"), std::string::npos) << all.out;

  auto quiet = play;
  quiet.insert(quiet.end(), {"--log-level", "warning"});
  const auto run = e2e::runPlayer(quiet);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("Welcome to the Toy Emporium"), std::string::npos) << run.out;
  // The level filters only what is printed; the trace still holds the line.
  EXPECT_TRUE(run.log("Welcome to the Toy Emporium"));
  // Error lines still show: the localization writes the system's language as one.
  EXPECT_NE(run.err.find("English\n"), std::string::npos) << run.err;

  auto wrong = play;
  wrong.insert(wrong.end(), {"--log-level", "loud"});
  const auto refused = e2e::runPlayer(wrong, false);
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("lorekit: --log-level loud: use info, warning or error"),
            std::string::npos)
      << refused.err;
}

TEST(PlayerOutput, StatsGiveTheFirstFrameAndFrameTimePercentilesOnStandardError) {
  const auto run =
      e2e::runPlayer({"play", sampleStory(), "--headless", "--frames", "40", "--stats"}, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::regex first(R"(lorekit: stats: first frame shown [0-9]+\.[0-9]{3} ms after start\n)");
  // The frame count must match the --frames value above. The four groups capture the times in the
  // order they are read below.
  const std::regex times(
      R"(lorekit: stats: 40 frames, wall time to compute each frame: p50 ([0-9.]+) ms, )"
      R"(p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms\n)");
  EXPECT_TRUE(std::regex_search(run.err, first)) << run.err;
  std::smatch match;
  // The match refers to positions inside run.err, so that string must outlive it. Without a match
  // the groups are empty and std::stod would throw, hence the assertion.
  ASSERT_TRUE(std::regex_search(run.err, match, times)) << run.err;
  const double p50 = std::stod(match[1]);
  const double p95 = std::stod(match[2]);
  const double p99 = std::stod(match[3]);
  const double max = std::stod(match[4]);
  // Percentiles of one set of times can't fall as they rise from p50 to the maximum, but
  // neighbours may be equal.
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, p99);
  EXPECT_LE(p99, max);
  // Only the maximum must be above zero, which rules out timings that are all zero without
  // demanding any particular speed.
  EXPECT_GT(max, 0);
  EXPECT_EQ(run.out.find("stats"), std::string::npos);
}

}  // namespace
