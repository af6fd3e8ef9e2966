// Screenshots of runs of the real program (--screenshot-at), checked by their pixels, and the
// player's --log-level and --stats.

#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e/run_player.h"

namespace {

using Rgba = std::array<int, 4>;

// A decoded screenshot, four bytes a pixel, row after row from the top. A default one has width 0
// and no bytes, and at() checks no bounds, so the tests assert the width before they read a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  // x from the left, y from the top.
  Rgba at(int x, int y) const {
    // In a picture 1024 wide, pixel (2, 1) starts at byte (1 * 1024 + 2) * 4 = 4104. The casts
    // come before the multiplication, so the product is computed in size_t and not in int.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // The tolerance holds for each channel on its own and is inclusive: an expected 215 with
  // tolerance 25 accepts 190 to 240.
  bool near(int x, int y, Rgba expected, int tolerance) const {
    const Rgba p = at(x, y);
    // The loop stops before alpha, so the fourth number of an expected colour has no effect.
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - expected[c]) > tolerance) return false;
    return true;
  }
  // One near-white pixel (each channel 215 or more) in the square is enough, so a test need not
  // know exactly where a letter's strokes fall. Radius 12 searches 25 x 25 pixels. The point must
  // lie at least `radius` pixels from every border, because at() does not clip.
  bool whiteAround(int x, int y, int radius) const {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx)
        if (near(x + dx, y + dy, {255, 255, 255, 255}, 40)) return true;
    return false;
  }
};

Picture readPng(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which is what at() relies on; `channels`
  // only receives the file's own count.
  stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
  // A missing or unreadable file is not reported here; the caller's size assertion fails instead.
  if (pixels == nullptr) return picture;
  // The bytes are copied because stb's buffer belongs to this function and is released on the next
  // line.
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
  // No trace is asked for, since the checks use only the exit code and the pixels.
  const auto run = e2e::runPlayer({"play", sampleStory(), "--headless", "--seconds", "1",
                                   "--screenshot-at", "1:" + file.string()},
                                  false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture shot = readPng(file);
  // This has to be an ASSERT: going on with an unread picture would index an empty vector.
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 768);
  struct Spot {
    const char* what;
    int x, y;
    Rgba colour;
  };
  // Screen y grows downwards from the top, and the camera's centre is pixel (512, 384). The left
  // apple at (236, 651) is therefore 276 / 76.8, about 3.6 units left of the centre, and 267 /
  // 76.8, about 3.5 units below it.
  const Spot spots[] = {
      {"the bear's belly", 512, 580, {215, 175, 130, 255}},
      {"the bear's fur", 512, 538, {150, 95, 55, 255}},
      {"the left apple", 236, 651, {210, 30, 40, 255}},
      {"the right apple", 789, 651, {210, 30, 40, 255}},
      {"the title's panel", 150, 238, {225, 80, 55, 255}},
      {"the meadow", 60, 740, {100, 180, 70, 255}},
  };
  for (const Spot& spot : spots) {
    EXPECT_TRUE(shot.near(spot.x, spot.y, spot.colour, 25))
        << spot.what << " at " << spot.x << "," << spot.y << " is "
        << describe(shot.at(spot.x, spot.y));
  }
  // A bright sky, not a grey page.
  const Rgba sky = shot.at(512, 330);
  // The two limits together rule out grey: equal channels cannot be above 230 and below 200 at
  // once.
  EXPECT_GT(sky[2], 230) << describe(sky);
  EXPECT_LT(sky[0], 200) << describe(sky);
  // The caption panel darkens the sky behind it, and the caption is written on it.
  const Rgba panel = shot.at(60, 68);
  EXPECT_LT(panel[0], 80) << describe(panel);
  EXPECT_LT(panel[1], 90) << describe(panel);
  EXPECT_TRUE(shot.whiteAround(512, 68, 12));
  EXPECT_FALSE(shot.whiteAround(512, 140, 6));  // below the panel: sky, no letters
  EXPECT_TRUE(shot.whiteAround(512, 238, 12));  // the title
}

// The later pages during the play-through, each shot before the child touches it.
TEST(Screenshots, EveryPageOfTheSampleShowsItsPicturesWhereTheyBelong) {
  story_test::TempDir scratch("sample-pages");
  struct Spot {
    const char* what;
    int x, y;
    Rgba colour;
  };
  // The name serves as the screenshot's file name and as the label on failures; the seconds are
  // counted from the start of the run, not from the page's opening.
  struct Page {
    const char* name;
    double seconds;
    std::vector<Spot> spots;
  };
  // Each time must fall while its page is showing. The intro waits 3 s, so 4 s is inside the
  // emporium; that page waits 5 s and then 3 s more, so the bear's page opens at about 11 s and 14
  // s is inside it.
  const std::vector<Page> pages = {
      {"02_Emporium",
       4,
       {{"the wallpaper", 540, 346, {255, 236, 200, 255}},
        {"the shop bear's belly", 512, 625, {215, 175, 130, 255}},
        {"the floor", 100, 720, {190, 125, 65, 255}}}},
      {"03_Bear",
       14,
       {{"the bear's belly", 358, 526, {215, 175, 130, 255}},
        {"the next button", 842, 691, {60, 170, 90, 255}},
        {"the meadow", 60, 740, {100, 180, 70, 255}}}},
      {"04_Basket",
       21,
       {{"the first apple", 205, 230, {210, 30, 40, 255}},
        {"the basket", 673, 576, {170, 110, 50, 255}},
        {"the meadow", 60, 740, {100, 180, 70, 255}}}},
  };
  // One run takes all three pictures. It lasts 21.5 s to get past the last shot at 21 s, because a
  // shot the run does not reach makes the player exit with 2.
  std::vector<std::string> args{"play",
                                sampleStory(),
                                "--headless",
                                "--input",
                                sampleStory() + "/input/play-through.json",
                                "--seconds",
                                "21.5"};
  for (const Page& page : pages) {
    args.push_back("--screenshot-at");
    // std::to_string writes six decimals, so 4 is passed as "4.000000:" followed by the path.
    args.push_back(std::to_string(page.seconds) + ":" +
                   (scratch.path() / (std::string(page.name) + ".png")).string());
  }
  const auto run = e2e::runPlayer(args, false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const Page& page : pages) {
    SCOPED_TRACE(page.name);
    const Picture shot = readPng(scratch.path() / (std::string(page.name) + ".png"));
    ASSERT_EQ(shot.width, 1024);
    for (const Spot& spot : page.spots) {
      EXPECT_TRUE(shot.near(spot.x, spot.y, spot.colour, 25))
          << spot.what << " at " << spot.x << "," << spot.y << " is "
          << describe(shot.at(spot.x, spot.y));
    }
    EXPECT_LT(shot.at(300, 30)[0], 80) << "the caption panel";
  }
}

TEST(Screenshots, HeadlessFramesRepeatAndTheWindowShowsTheSameFrame) {
  story_test::TempDir scratch("shot-repeat");
  // The title page holds still from its first frames on, so a window's frame at about the
  // same time shows the same picture.
  auto shoot = [&](const std::string& name, std::vector<std::string> extra,
                   const std::vector<std::string>& environment) {
    const auto file = scratch.path() / name;
    // 45 frames at 30 a second last 1.5 s, which leaves the shot at 0.5 s well inside the run.
    std::vector<std::string> args{
        "play",  sampleStory(), "--frames",        "45",
        "--fps", "30",          "--screenshot-at", "0.5:" + file.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = e2e::runPlayer(args, false, environment);
    // An ASSERT cannot be used in a lambda that returns a value, so a failed run still goes on to
    // readPng; the width checks below stop the test.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readPng(file);
  };
  const Picture first = shoot("a.png", {"--headless"}, {});
  const Picture second = shoot("b.png", {"--headless"}, {});
  // Without this check, two unread pictures would compare equal.
  ASSERT_EQ(first.width, 1024);
  EXPECT_EQ(first.rgba, second.rgba);
  // A window on SDL's dummy video driver, 1024 x 768 like the story: the same picture,
  // up to the blending of edges, which the window's pixel format may round differently.
  const Picture windowed = shoot("w.png", {}, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  // Equal sizes are needed before the loop below, which uses one index for both pictures.
  ASSERT_EQ(windowed.width, first.width);
  ASSERT_EQ(windowed.height, first.height);
  size_t differing = 0;
  for (size_t i = 0; i < first.rgba.size(); ++i)
    if (std::abs(int(first.rgba[i]) - int(windowed.rgba[i])) > 8) ++differing;
  // The picture has 1024 * 768 * 4 = 3145728 bytes, alpha included, so fewer than 31457 may differ
  // by more than 8.
  EXPECT_LT(differing, first.rgba.size() / 100) << differing << " bytes differ";
}

TEST(Screenshots, TheStorysResolutionIsTheScreenAndASceneWithoutCameraGetsTheDefaultView) {
  story_test::TempDir story("small-screen");
  story.write("story.json", R"({"title": "Small", "scenes": ["Main"], "resolution": [320, 200]})");
  // 100 x 100 pixels of red at world (2, 1): with the default view 10 units high, 20 pixels
  // a unit, so a 20-pixel square centred 40 right of and 20 above the middle.
  std::vector<std::uint8_t> red(100 * 100 * 4);
  // Each step is one pixel; green and blue keep the zeros the vector was filled with.
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
  }
  // stbi_write_png does not create folders, so this one must exist first. The 400 passed to it is
  // the row length in bytes, 100 pixels of 4, and it returns 0 on failure.
  std::filesystem::create_directories(story.path() / "Sprites");
  ASSERT_NE(
      stbi_write_png((story.path() / "Sprites/red.png").c_str(), 100, 100, 4, red.data(), 400), 0);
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
  // The middle is (160, 100), so the square's centre is (160 + 40, 100 - 20) = (200, 80), and it
  // spans about 190 to 210 across and 70 to 90 down.
  EXPECT_TRUE(shot.near(200, 80, {255, 0, 0, 255}, 0)) << describe(shot.at(200, 80));
  // Just inside the top left corner; with the next check, two pixels beyond the left edge, it pins
  // both position and size.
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
  // Each value breaks a different part of the request: the missing colon, the number, its range,
  // the file's ending, or the folder, which is never created.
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
    // Exit code 2 also tells a refusal from a crash or a failed start, where runPlayer leaves -1.
    EXPECT_EQ(run.exitCode, 2) << c.value << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.value << ": " << run.err;
  }
  // This request is well formed; it fails only because a run of 1 s ends before 5 s.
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
  EXPECT_NE(all.out.find("Welcome to the Toy Emporium\n"), std::string::npos) << all.out;

  auto quiet = play;
  quiet.insert(quiet.end(), {"--log-level", "warning"});
  // The trace stays on here, because the test needs the hidden line to be absent from the output
  // yet present in the trace.
  const auto run = e2e::runPlayer(quiet);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("Welcome to the Toy Emporium"), std::string::npos) << run.out;
  EXPECT_TRUE(run.log("Welcome to the Toy Emporium"));
  // Error lines still show: the localization writes the system's language as one.
  EXPECT_NE(run.err.find("English\n"), std::string::npos) << run.err;

  // Built from `play` rather than `quiet`, so that the bad level is the only --log-level given.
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
  // The adjacent literals join into one pattern, and its "40 frames" has to agree with the
  // --frames value above.
  const std::regex times(
      R"(lorekit: stats: 40 frames, wall time to compute each frame: p50 ([0-9.]+) ms, )"
      R"(p95 ([0-9.]+) ms, p99 ([0-9.]+) ms, max ([0-9.]+) ms\n)");
  EXPECT_TRUE(std::regex_search(run.err, first)) << run.err;
  std::smatch match;
  // `match` holds iterators into run.err, so that string must stay alive and unchanged while the
  // groups are read. Group 0 is the whole line; the numbers start at 1.
  ASSERT_TRUE(std::regex_search(run.err, match, times)) << run.err;
  const double p50 = std::stod(match[1]);
  const double p95 = std::stod(match[2]);
  const double p99 = std::stod(match[3]);
  const double max = std::stod(match[4]);
  // Neighbouring values may be equal, since with only 40 frames two percentiles can fall on the
  // same frame.
  EXPECT_LE(p50, p95);
  EXPECT_LE(p95, p99);
  EXPECT_LE(p99, max);
  EXPECT_GT(max, 0);
  EXPECT_EQ(run.out.find("stats"), std::string::npos);
}

}  // namespace
