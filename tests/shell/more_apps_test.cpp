/*
 * Runs a more-apps panel against a loopback server and checks what the player would see: entries,
 * pictures, the failure notice, warnings, and the addresses that get opened. The panel tests set
 * up answers on the server, build a PanelRun on the list's address, call open() and step frames
 * until the panel is shown or has settled. The server has to be set up before open(), because the
 * downloads start from there and finish over later frames. Interaction is a second thread: opening
 * the panel or the age gate takes it away, and closing gives it back. The last test leaves the
 * list alone and drives the separate button that opens a web page behind the same gate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "interaction/lorekit_interactable.h"
#include "shell/more_apps_button.h"
#include "shell/more_apps_fixture.h"
#include "story/oversized_media.h"

namespace {

using bundle_test::BundleServer;
using more_apps_test::entryJson;
using more_apps_test::PanelRun;
using more_apps_test::pngOf;
using ::testing::Contains;
using ::testing::HasSubstr;

bool canInteract() {
  return Brimwood::Lorekit::LorekitInteractable::canInteract();
}

class MoreAppsTest : public ::testing::Test {
 protected:
  // Puts the entries into the "quillhop" array, the member the panel reads, beside an empty
  // "otherapp" that it has to pass over. No entries gives "quillhop": [], which is a valid list
  // and not a failure.
  void serveList(const std::vector<std::string>& entries) {
    std::string list;
    for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
    server.serve("/moreapps/moreApps.json", R"({"otherapp": [], "quillhop": [)" + list + "]}");
  }
  std::string listUrl() const { return server.url("/moreapps/moreApps.json"); }

  // A new server for each test, so hit counts start at zero and statuses set by failFirst don't
  // carry over. As a fixture member it outlives the PanelRun objects local to the test bodies.
  BundleServer server;
};

TEST_F(MoreAppsTest, EntriesFollowTheListAndThePanelShowsOnceEveryPictureCalledBack) {
  server.serve("/a.png", pngOf(3, 2));
  server.serve("/b.png", "this is not a picture");
  serveList({entryJson("a", server.url("/a.png")), entryJson("b", server.url("/b.png")),
             entryJson("missing", server.url("/missing.png")),
             entryJson("slow", server.url("/stall"))});
  PanelRun run(listUrl());
  run.open();
  EXPECT_FALSE(canInteract());
  EXPECT_TRUE(run.loading->activeSelf());
  // Failed pictures count as loaded too: the real one, the unreadable one and the 404 make three,
  // while the stalled request is still open.
  ASSERT_TRUE(run.frameUntil([&] { return run.panel->loadedAppCount == 3; }));
  // The stalled picture holds the panel back while frames go on.
  EXPECT_EQ(run.entryIds(), (std::vector<std::string>{"a", "b", "missing", "slow"}));
  EXPECT_EQ(run.group->alpha, 0);
  EXPECT_TRUE(run.loading->activeSelf());
  // This wait lasts until the client gives up on the stalled picture, after the 1500 ms timeout
  // set in PanelRun.
  ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
  EXPECT_EQ(run.panel->appCount, 4);
  EXPECT_FALSE(run.failed->activeSelf());

  const engine::Sprite* real = run.entry(0).image.get()->sprite().get();
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->width, 3);
  EXPECT_EQ(real->height, 2);
  // Unreadable, missing and timed out all end in the same placeholder. It is 8 pixels wide, so it
  // can't be mistaken for the 3 x 2 picture of entry 0.
  for (size_t i = 1; i < 4; ++i) {
    const engine::Sprite* placeholder = run.entry(i).image.get()->sprite().get();
    ASSERT_NE(placeholder, nullptr) << i;
    EXPECT_EQ(placeholder->width, 8) << i;
  }
  // One warning per picture that did not come, in whatever order they ended.
  EXPECT_EQ(run.warnings.size(), 3u);
  EXPECT_THAT(run.warnings, Contains(HasSubstr("/b.png: not a readable image")));
  EXPECT_THAT(run.warnings, Contains(HasSubstr("HTTP 404")));
  EXPECT_THAT(run.warnings, Contains(HasSubstr("/stall did not download")));
}

// The three ways pictures ask for too much: one picture's header (a 70 kB file may declare
// 24000 x 24000), the pixels of the whole list, the bytes of the whole list.
TEST_F(MoreAppsTest, PicturesOverTheLimitsShowThePlaceholderWithAWarning) {
  struct Case {
    std::string name;
    std::vector<std::string> bodies;
    std::string warning;
  };
  // 15 MiB is 15728640 bytes. Two make 31457280, still under the list's limit of 33554432, and the
  // third brings the total to 47185920, so it takes all three to go over.
  const std::string big(15 * 1024 * 1024, 'x');
  // For the pixel case, 4096 x 4096 is 16777216 pixels. Two pictures come to exactly 33554432,
  // which is not yet over the limit, and the third passes it.
  const std::vector<Case> cases = {
      {"one picture",
       {story_test::pngHeaderClaiming(16000, 16000)},
       "the picture is 16000 x 16000 pixels, over the limit of 16 megapixels"},
      {"the list's pixels",
       {story_test::pngHeaderClaiming(4096, 4096), story_test::pngHeaderClaiming(4096, 4096),
        story_test::pngHeaderClaiming(4096, 4096)},
       "the list's pictures together are over 33554432 pixels"},
      {"the list's bytes",
       {big, big, big},
       "the list's pictures together are larger than 33554432 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> entries;
    for (size_t i = 0; i < c.bodies.size(); ++i) {
      const std::string path = "/" + std::to_string(i) + ".png";
      server.serve(path, c.bodies[i]);
      entries.push_back(entryJson(std::to_string(i), server.url(path)));
    }
    serveList(entries);
    PanelRun run(listUrl());
    run.open();
    ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
    // Looks for the one expected warning without counting them, since other pictures of the case
    // can warn for reasons of their own: the 15 MiB bodies, for example, are not images at all.
    EXPECT_THAT(run.warnings, Contains(HasSubstr(c.warning)));
    for (size_t i = 0; i < c.bodies.size(); ++i)
      EXPECT_EQ(run.entry(i).image.get()->sprite().get()->width, 8) << i;
  }
}

TEST_F(MoreAppsTest, AnEmptyListShowsTheEmptyPanelInTheFrameItArrives) {
  serveList({});
  PanelRun run(listUrl());
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.panel->appDataLoaded; }));
  // No frame runs between the wait and this check. With no picture to wait for, the panel has to
  // show in the same frame that the list is read.
  EXPECT_TRUE(run.shown());
  EXPECT_TRUE(run.entryIds().empty());
}

TEST_F(MoreAppsTest, TheListIsDownloadedOncePerRunAndThePicturesAtEveryBuild) {
  server.serve("/a.png", pngOf(2, 2));
  serveList({entryJson("a", server.url("/a.png")), entryJson("a", server.url("/a.png"))});
  PanelRun run(listUrl());
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
  // Two entries with one id: both pictures go to the first.
  EXPECT_NE(run.entry(0).image.get()->sprite().get(), nullptr);
  // Pictures are matched to entries by app id, so the second "a" never gets a sprite. Its download
  // still counts as called back, otherwise the panel would not have shown.
  EXPECT_EQ(run.entry(1).image.get()->sprite().get(), nullptr);

  // Opened again while the entries are there: shown at once, nothing downloaded.
  run.open();
  EXPECT_TRUE(run.shown());

  // cancel() also runs a frame, which the empty entryIds() below depends on: destroyed entries
  // leave at the end of a frame.
  run.cancel();
  EXPECT_TRUE(canInteract());
  EXPECT_EQ(run.group->alpha, 0);
  EXPECT_FALSE(run.group->blocksRaycasts);
  EXPECT_TRUE(run.entryIds().empty());
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
  EXPECT_EQ(run.entryIds(), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(server.hits("/moreapps/moreApps.json"), 1);
  // Two entries times two builds. The opening in between, with the entries still there, adds
  // nothing; a rebuild there would have made it six.
  EXPECT_EQ(server.hits("/a.png"), 4);
}

TEST_F(MoreAppsTest, CancellingWhileDownloadingStopsTheDownloads) {
  serveList({entryJson("slow", server.url("/stall"))});
  PanelRun run(listUrl());
  run.open();
  // Waits for the list first, so that the cancel falls while the picture is downloading and not
  // the list.
  ASSERT_TRUE(run.frameUntil([&] { return run.panel->appDataLoaded; }));
  run.cancel();
  // Gives a late callback frames to arrive in. One that got through would raise loadedAppCount or
  // bring the panel back after it was closed.
  for (int i = 0; i < 20; ++i) run.frame();
  EXPECT_EQ(run.panel->loadedAppCount, 0);
  EXPECT_FALSE(run.loading->activeSelf());
  EXPECT_EQ(run.group->alpha, 0);
}

// One way for the list to fail. A nonzero `status` makes the server answer with it and `body` is
// unused; `warning` is a part of the single warning expected.
struct BrokenList {
  const char* name;
  std::string body;  // served at the list's path; empty: the path is set up by `status`
  int status;        // 0: served as it is
  const char* warning;
};

TEST_F(MoreAppsTest, AListThatCannotBeHadOrIsNotAListShowsTheFailureNoticeWithOneWarning) {
  // The cases go from transport through parsing to the shape of the data, and the shape warnings
  // give the path of the bad value, such as /quillhop/0/appID. The "huge" body is well-formed with
  // a valid empty list, so only its padding of 2097152 bytes, twice the limit, can make it fail.
  const std::vector<BrokenList> cases = {
      {"404", "", 404, "HTTP 404"},
      {"500", "", 500, "HTTP 500"},
      {"garbage", "{\"quillhop\": [", 0, "not valid JSON"},
      {"not an object", "[1, 2]", 0, "the list is an array, not an object"},
      {"no member for this app", R"({"otherapp": []})", 0, "no member \"quillhop\""},
      {"member not an array", R"({"quillhop": {"appID": "x"}})", 0,
       "/quillhop is an object, not an array"},
      {"entry not an object", R"({"quillhop": ["x"]})", 0, "/quillhop/0 is a string"},
      {"member missing", R"({"quillhop": [{"appID": "x", "imageURL": "y", "trailerURL": "z"}]})", 0,
       "/quillhop/0 has no member \"androidStorePageURL\""},
      {"wrong type",
       R"({"quillhop": [{"appID": 7, "imageURL": "y", "trailerURL": "z", "androidStorePageURL": "s"}]})",
       0, "/quillhop/0/appID is a number, not a string"},
      {"huge", "{\"quillhop\": [], \"pad\": \"" + std::string(2 << 20, 'x') + "\"}", 0,
       "larger than 1048576 bytes"},
  };
  for (const BrokenList& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's index, found from its address: this works only while `c` is a reference into
    // `cases`, not a copy. A path per case keeps one case's failing status away from the next.
    const std::string path = std::string("/list-") + std::to_string(&c - cases.data());
    if (c.status != 0) {
      server.serve(path, "{}");
      // 100 failures are far more than one opening asks for, so the "{}" served above is never
      // what the panel reads.
      server.failFirst(path, 100, c.status);
    } else {
      server.serve(path, c.body);
    }
    PanelRun run(server.url(path));
    run.open();
    ASSERT_TRUE(run.frameUntil([&] { return run.settled(); }));
    EXPECT_TRUE(run.failed->activeSelf());
    EXPECT_FALSE(run.loading->activeSelf());
    EXPECT_EQ(run.group->alpha, 0);
    // The panel itself stays transparent, but it still catches touches while the notice is up;
    // cancelling is what lets them through again.
    EXPECT_TRUE(run.group->blocksRaycasts);
    EXPECT_TRUE(run.entryIds().empty());
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_THAT(run.warnings[0], HasSubstr(c.warning));
    // A list that failed is not kept, which is what lets the next opening download it again.
    EXPECT_FALSE(MoreApps::moreAppsJson().has_value());
  }
}

TEST_F(MoreAppsTest, RefusedStalledAndTruncatedListsFailWhileTheFramesGoOn) {
  // Uncut, this would be a valid empty list, so the failure comes from the transfer ending early
  // and not from the content.
  server.truncatedBody = R"({"quillhop": []})";
  const std::vector<std::string> urls = {"http://127.0.0.1:1/moreapps/moreApps.json",
                                         server.url("/stall"), server.url("/truncated")};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    PanelRun run(url);
    run.open();
    ASSERT_TRUE(run.frameUntil([&] { return run.settled(); }));
    EXPECT_TRUE(run.failed->activeSelf());
    EXPECT_EQ(run.warnings.size(), 1u);
  }
  PanelRun stalled(server.url("/stall"));
  stalled.open();
  ASSERT_TRUE(stalled.frameUntil([&] { return stalled.settled(); }));
  // A download that blocked the loop would use up its whole timeout inside one frame, and the
  // count would stay at a few.
  EXPECT_GT(stalled.frames, 3);
}

TEST_F(MoreAppsTest, AnEndlessListIsStoppedInsideTheTransferAtItsLimit) {
  PanelRun run(server.url("/endless"));
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.settled(); }));
  EXPECT_TRUE(run.failed->activeSelf());
  // The warning has to name the size limit: a timeout would also show the notice, but would mean
  // the body had gone on arriving unchecked.
  EXPECT_THAT(run.warnings, Contains(HasSubstr("body larger than the limit of 1048576 bytes for " +
                                               server.url("/endless"))));
}

TEST_F(MoreAppsTest, AFailedListIsTriedAgainAtTheNextOpening) {
  serveList({});
  server.failFirst("/moreapps/moreApps.json", 1, 500);
  PanelRun run(listUrl());
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.settled(); }));
  ASSERT_TRUE(run.failed->activeSelf());
  run.cancel();
  EXPECT_FALSE(run.failed->activeSelf());
  run.open();
  ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
  // The failed request counts as a hit as well: one answered with 500, one with the list.
  EXPECT_EQ(server.hits("/moreapps/moreApps.json"), 2);
}

TEST_F(MoreAppsTest, EntryButtonsOpenTheirAddressesOnlyAfterTheGatePasses) {
  for (const char* edition : {"google", "amazon"}) {
    SCOPED_TRACE(edition);
    serveList({entryJson("a", server.url("/nothing.png"), "https://store.example.com/a",
                         "https://video.example.com/a"),
               entryJson("bad", server.url("/nothing.png"), "file:///etc/passwd",
                         "javascript:alert(1)")});
    PanelRun run(listUrl(), {{"storeEdition", edition}});
    run.open();
    ASSERT_TRUE(run.frameUntil([&] { return run.shown(); }));
    // Neither entry's picture is served, so the list has already left warnings that would upset
    // the count at the end.
    run.warnings.clear();

    run.entry(0).storeButton.get()->Click();
    EXPECT_TRUE(run.gate->gameObject()->activeSelf());
    EXPECT_TRUE(run.opened().empty());
    // An age of 12 is turned away and nothing opens. The refusal isn't remembered, so the same
    // button can be clicked again and pass with 40.
    run.answerGate("12");
    EXPECT_TRUE(run.opened().empty());

    run.entry(0).storeButton.get()->Click();
    run.answerGate("40");
    run.entry(0).trailerButton.get()->Click();
    run.answerGate("40");
    EXPECT_EQ(run.opened(), (std::vector<std::string>{"https://store.example.com/a",
                                                      "https://video.example.com/a"}));

    // The gate passes here too, but addresses with the file: and javascript: schemes are not
    // opened. Each click leaves one warning, and the opened list keeps its two earlier addresses.
    run.entry(1).storeButton.get()->Click();
    run.answerGate("40");
    run.entry(1).trailerButton.get()->Click();
    run.answerGate("40");
    EXPECT_EQ(run.opened().size(), 2u);
    EXPECT_EQ(run.warnings.size(), 2u);
  }
}

TEST(MoreAppsButtonTest, OpensTheEditionsPageAndGivesInteractionBackHoweverTheGateCloses) {
  struct Case {
    const char* edition;
    const char* age;
    std::vector<std::string> opened;
  };
  // An empty age types no digits before the check runs, and has to count as a refusal just as 9
  // does. Either way interaction comes back.
  const std::vector<Case> cases = {
      {"google", "40", {"https://books.example.com/moreapps/google.html"}},
      {"amazon", "40", {"https://books.example.com/moreapps/amazon.html"}},
      {"google", "9", {}},
      {"google", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " age " + c.age);
    PanelRun run("http://127.0.0.1:1/unused",
                 {{"storeEdition", c.edition}, {"publisherHost", "books.example.com"}});
    // The test calls the world and the button directly, without PanelRun's own methods to make the
    // runtime current, so it holds a scope itself. Declared after `run`, the scope ends before the
    // runtime is destroyed.
    engine::Runtime::Scope scope(run.runtime());
    auto* button = run.world().createObject("MoreAppsButton")->AddComponent<MoreAppsButton>();
    button->ageGate = run.gate;
    button->ActivateAgeGate();
    EXPECT_FALSE(canInteract());
    run.answerGate(c.age);
    EXPECT_TRUE(canInteract());
    EXPECT_EQ(run.opened(), c.opened);
  }
  // Closed without an answer.
  PanelRun run("http://127.0.0.1:1/unused");
  engine::Runtime::Scope scope(run.runtime());
  auto* button = run.world().createObject("MoreAppsButton")->AddComponent<MoreAppsButton>();
  button->ageGate = run.gate;
  button->ActivateAgeGate();
  // No frame is stepped after this, so interaction has to come back within the call itself.
  run.gate->Deactivate();
  EXPECT_TRUE(canInteract());
  EXPECT_TRUE(run.opened().empty());
}

}  // namespace
