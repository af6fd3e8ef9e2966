// A story whose third page is in a content bundle, packed by `lorekit bundle` and played
// headless by the real program against a loopback server: the first run's download fails
// once and is retried, a second run with the same cache finds the bundle there, and a
// device with little memory fetches the standard-definition variant.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "e2e/run_player.h"
#include "engine/bundles/bundle_fixture.h"

namespace {

using nlohmann::json;

// Splices both names into the JSON text without escaping, so neither may contain a quote or a
// backslash. An empty bundle still writes the field, as "", which the first page uses because its
// next page lies in the story's own scenes folder.
std::string controllerScene(const std::string& next, const std::string& bundle) {
  return R"({"objects": [{"name": "Controller", "components": [{"class": "LorekitController",
      "identifier": "page", "nextSceneName": ")" +
         next + R"(", "nextSceneAssetBundle": ")" + bundle + R"("}]}]})";
}

// GoogleTest builds a new fixture for each test, so each starts with its own story, an empty cache
// folder and a server whose request counts begin at zero. The members exist before the constructor
// body runs, which the body needs: it writes the server's address into story.json and then packs.
class BundledStory : public ::testing::Test {
 protected:
  BundledStory() {
    // 03_Three is listed as a scene but exists only below bundles/, so the third page can be
    // reached only through the bundle. The server speaks plain http, hence allowHttpBundles;
    // without it the player refuses the download, as a later test shows.
    story.write(
        {{"story.json", R"({"title": "Three Pages",
                    "scenes": ["01_Intro", "02_Two", "03_Three"],
                    "settings": {"allowHttpBundles": "true", "bundleBaseUrl": ")" +
                            server.url("/bundles") + R"("}})"},
         {"scenes/01_Intro.json", controllerScene("02_Two", "")},
         {"scenes/02_Two.json", controllerScene("03_Three", "03_three")},
         {"bundles/03_three/hd/scenes/03_Three.json", R"({"objects": [{"name": "HdArt"}]})"},
         {"bundles/03_three/sd/scenes/03_Three.json", R"({"objects": [{"name": "SdArt"}]})"}});
    pack();
  }

  // Packs the bundle folders and serves what was packed.
  void pack() {
    // Reads the folders as they are now, so a test that edits a bundled scene has to call pack()
    // again before it plays.
    const auto packed = e2e::runPlayer({"bundle", story.path().string()}, false);
    EXPECT_EQ(packed.exitCode, 0) << packed.err;
    for (const char* variant : {"hd", "sd"}) {
      // Folder and variant name joined by a dash: bundles/03_three/hd becomes 03_three-hd.tar.gz.
      // The path served below must equal bundleBaseUrl plus this name, because that is the address
      // the manifest gives the player.
      const std::string file = std::string("03_three-") + variant + ".tar.gz";
      server.serve("/bundles/" + file, e2e::readFile(story.path() / "bundles.out" / file));
    }
  }

  // Extra options go after the fixed ones. The run ends at its time limit, so the seconds must
  // cover the page changes and whatever retries a test expects; four is enough for one failed
  // fetch and its retry.
  e2e::PlayerRun play(std::vector<std::string> extra, const std::string& seconds = "4") {
    std::vector<std::string> args{"play", story.path().string(), "--headless", "--seconds",
                                  seconds};
    args.insert(args.end(), extra.begin(), extra.end());
    return e2e::runPlayer(args);
  }

  // Keeps the trace order and drops all other record types, so that a test can compare the whole
  // sequence: a missing, extra or misplaced bundle event fails it, while unrelated records do not.
  // A record without a type counts as "" and is dropped.
  static std::vector<std::string> types(const e2e::PlayerRun& run) {
    std::vector<std::string> out;
    for (const auto& record : run.trace) {
      const std::string type = record.value("type", "");
      if (type.starts_with("bundle_") || type == "scene") out.push_back(type);
    }
    return out;
  }

  // Compares only the start of the message, since what follows "in " is left open. A log record
  // without a message counts as zero.
  static int finishedLines(const e2e::PlayerRun& run) {
    int count = 0;
    for (const auto& record : run.ofType("log"))
      count +=
          record.value("message", "").starts_with("Finished loading scene 03_Three in ") ? 1 : 0;
    return count;
  }

  story_test::TempDir story{"bundled-story"};
  // Used only by runs that are given --cache-dir; it lives as long as the test, so two runs can
  // share it.
  story_test::TempDir cache{"bundled-cache"};
  bundle_test::BundleServer server;
};

// The manifest is the one that pack() caused to be written in the constructor; no story is played
// here.
TEST_F(BundledStory, TheBundleCommandWritesEachVariantsAddressSizeAndHash) {
  const json manifest = json::parse(e2e::readFile(story.path() / "bundles.json"));
  const json& bundle = manifest["bundles"]["03_three"];
  EXPECT_EQ(bundle["scenes"], json::array({"03_Three"}));
  EXPECT_EQ(bundle["variants"]["hd"]["url"], server.url("/bundles/03_three-hd.tar.gz"));
  EXPECT_EQ(bundle["variants"]["hd"]["size"],
            std::filesystem::file_size(story.path() / "bundles.out/03_three-hd.tar.gz"));
  // A SHA-256 hash is 32 bytes, thus 64 hexadecimal digits. Only the length is checked, not the
  // value.
  EXPECT_EQ(bundle["variants"]["sd"]["sha256"].get<std::string>().size(), 64u);
}

TEST_F(BundledStory, AFailedFetchIsRetriedAndASecondRunFindsTheBundleInTheCache) {
  // Answers one request with status 500 and then serves the file, so the first run needs exactly
  // two requests.
  server.failFirst("/bundles/03_three-hd.tar.gz", 1, 500);
  const auto first = play({"--cache-dir", cache.path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // The two leading scenes are the pages outside the bundle. The third scene may come only after
  // bundle_fetch_done, and the failed attempt must be followed by a retry and a second start.
  EXPECT_EQ(types(first),
            (std::vector<std::string>{"scene", "scene", "bundle_fetch_start", "bundle_fetch_failed",
                                      "bundle_retry", "bundle_fetch_start", "bundle_progress",
                                      "bundle_fetch_done", "scene"}))
      << first.err;
  EXPECT_EQ(first.ofType("bundle_fetch_start").at(0)["variant"], "hd");
  EXPECT_EQ(
      first.ofType("bundle_fetch_failed").at(0)["reason"].get<std::string>().find("HTTP 500") !=
          std::string::npos,
      true);
  EXPECT_EQ(first.ofType("scene").back()["name"], "03_Three");
  EXPECT_EQ(finishedLines(first), 1);
  // The failed request counts too: one answered with 500 and one served make 2.
  EXPECT_EQ(server.hits("/bundles/03_three-hd.tar.gz"), 2);

  const auto second = play({"--cache-dir", cache.path().string()});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // A cache hit takes the place of the whole fetch sequence, and the hit count below must
  // therefore stay at 2.
  EXPECT_EQ(types(second),
            (std::vector<std::string>{"scene", "scene", "bundle_cache_hit", "scene"}));
  EXPECT_EQ(finishedLines(second), 1);
  EXPECT_EQ(server.hits("/bundles/03_three-hd.tar.gz"), 2) << "no second download";
}

// Neither run names a cache folder, so the second has to download again: two runs give two hits on
// the sd archive and no bundle_cache_hit.
TEST_F(BundledStory, ASmallDeviceFetchesTheSdVariantAndAHeadlessRunKeepsNothingByDefault) {
  const auto run = play({"--memory-mb", "512"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.ofType("bundle_fetch_start").at(0)["variant"], "sd");
  EXPECT_EQ(run.ofType("scene").back()["name"], "03_Three");
  const auto again = play({"--memory-mb", "512"});
  EXPECT_TRUE(again.ofType("bundle_cache_hit").empty());
  EXPECT_EQ(server.hits("/bundles/03_three-sd.tar.gz"), 2);
  EXPECT_EQ(server.hits("/bundles/03_three-hd.tar.gz"), 0);
}

TEST_F(BundledStory, ABundledSceneThatCannotBeReadIsAFailedLoadAndThePageStaysToRetry) {
  struct Case {
    const char* what;
    const char* scene;
    const char* problem;  // the error line after "Bundle: bundle "03_three" (hd): "
  };
  // Paths in the messages are relative to the variant's folder, not to the story. The first text
  // is 13 characters long and breaks off after its "[", which gives column 13.
  const Case cases[] = {
      {"not JSON", R"({"objects": [)", "scenes/03_Three.json: line 1, column 13: not valid JSON"},
      {"unknown class", R"({"objects": [{"name": "HdArt", "components": [{"class": "Nope"}]}]})",
       "scenes/03_Three.json: /objects/0/components/0/class: unknown class \"Nope\""},
  };
  for (const Case& c : cases) {
    // Only hd is broken, the variant these runs load because they set no small memory size.
    story.write("bundles/03_three/hd/scenes/03_Three.json", c.scene);
    pack();
    const auto run = play({}, "5");
    ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.err;
    EXPECT_EQ(finishedLines(run), 0) << c.what << ": " << run.err;
    EXPECT_EQ(run.ofType("scene").back()["name"], "02_Two") << c.what;
    ASSERT_FALSE(run.ofType("bundle_fetch_failed").empty()) << c.what;
    EXPECT_NE(run.ofType("bundle_fetch_failed")[0]["reason"].get<std::string>().find(c.problem),
              std::string::npos)
        << c.what << ": " << run.ofType("bundle_fetch_failed")[0].dump();
    // A minimum, so further retries within the five seconds also pass.
    EXPECT_GE(run.ofType("bundle_retry").size(), 2u) << c.what << ": tried again, and again";
    EXPECT_NE(run.err.find(std::string("Bundle: bundle \"03_three\" (hd): ") + c.problem),
              std::string::npos)
        << c.what << ": " << run.err;
  }
}

TEST_F(BundledStory, ABundleOverPlainHttpIsRefusedUnlessTheStoryAllowsIt) {
  std::string manifest = e2e::readFile(story.path() / "story.json");
  // The 28 characters are the key (18), colon and space (2), "true" in quotes (6), comma and space
  // (2). Taking the comma along keeps the JSON valid. If the text in the constructor changes, this
  // count must change with it.
  manifest.replace(manifest.find("\"allowHttpBundles\": \"true\", "), 28, "");
  story.write("story.json", manifest);
  const auto run = play({}, "1");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.ofType("bundle_fetch_failed").empty());
  EXPECT_NE(run.ofType("bundle_fetch_failed")[0]["reason"].get<std::string>().find("plain http"),
            std::string::npos);
  EXPECT_EQ(run.ofType("scene").back()["name"], "02_Two");
  // The refusal comes before any request is sent, although the server still offers the archive.
  EXPECT_EQ(server.hits("/bundles/03_three-hd.tar.gz"), 0);
}

}  // namespace

namespace {

// A run ended by a signal ends as at its limit: the trace says so, the temporary folder of
// the fetched bundle is gone, and the exit code is the shell's for that signal.
TEST_F(BundledStory, SigintAndSigtermEndTheRunCleanly) {
  // A shell reports 128 plus the signal number: 128 + 2 for SIGINT, 128 + 15 for SIGTERM.
  for (const auto& [signal, exitCode] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    // A new folder for each signal, so nothing left by the first run can be mistaken for the
    // second's.
    story_test::TempDir temporary("signal-tmp");
    const auto bundleFolder = [&]() -> bool {
      for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
        if (entry.path().filename().string().starts_with("lorekit-bundles-")) return true;
      return false;
    };
    bool sawFolder = false;
    // A million seconds is more than eleven days, so only the signal can end this run in time.
    // TMPDIR leads the player's temporary files into the watched folder.
    const auto run = e2e::runPlayer(
        {"play", story.path().string(), "--headless", "--seconds", "1000000"}, true,
        {"TMPDIR=" + temporary.path().string()}, 0, [&](pid_t pid) {
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          // The assignment inside the condition keeps the last answer for the check after the run.
          // After 20 seconds the loop gives up but the signal is still sent, otherwise the run
          // would go on.
          while (!(sawFolder = bundleFolder()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          ::kill(pid, signal);
        });
    EXPECT_TRUE(sawFolder) << "the bundle was never fetched";
    ASSERT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.exitCode, exitCode) << run.err;
    ASSERT_FALSE(run.ofType("end").empty()) << "the trace was not closed";
    EXPECT_EQ(run.ofType("end").back()["ended"], "signal");
    EXPECT_FALSE(bundleFolder()) << "the temporary folder was left behind";
  }
}

// Needs no server, because packing only writes addresses and never fetches them.
TEST(BundleCommand, RefusesFoldersItCannotPackAndWritesNoManifest) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> extra;
    int exitCode;
    const char* message;
  };
  const std::string page = R"({"objects": []})";
  // Exit code 2 stands for the missing option, 1 for a story that cannot be packed. The first case
  // has a valid folder, so the address is all it lacks. In "variants differ" both scenes are
  // listed, but hd holds 02_Two and sd 01_Intro, and the message names sd.
  const std::vector<Case> cases{
      {"no address", {{"bundles/p/hd/scenes/02_Two.json", page}}, {}, 2, "--base-url"},
      {"no scenes",
       {{"bundles/p/hd/Audio/a.ogg", "x"}},
       {"--base-url", "https://cdn.example.com"},
       1,
       "bundles/p/hd: holds no scenes/<name>.json"},
      {"unlisted scene",
       {{"bundles/p/hd/scenes/09_Nine.json", page}},
       {"--base-url", "https://cdn.example.com"},
       1,
       "scene \"09_Nine\" is not in the scene list"},
      {"variants differ",
       {{"bundles/p/hd/scenes/02_Two.json", page}, {"bundles/p/sd/scenes/01_Intro.json", page}},
       {"--base-url", "https://cdn.example.com"},
       1,
       "bundles/p/sd: holds other scenes"},
      {"bad name",
       {{"bundles/Page/hd/scenes/02_Two.json", page}},
       {"--base-url", "https://cdn.example.com"},
       1,
       "bundles/Page: not a valid bundle name"},
  };
  for (const Case& c : cases) {
    story_test::TempDir story("bundle-command");
    story.write("story.json", R"({"title": "t", "scenes": ["01_Intro", "02_Two"]})");
    story.write(c.files);
    std::vector<std::string> args{"bundle", story.path().string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto run = e2e::runPlayer(args, false);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    // A refused command must leave no manifest at all, not even a partial one.
    EXPECT_FALSE(std::filesystem::exists(story.path() / "bundles.json")) << c.what;
  }
}

}  // namespace
