/*
 * Covers the app settings and what depends on them: which addresses the option buttons open, which
 * are refused, how bad settings are reported, and how a single watch manager lasts through a run.
 * LinkScene builds a ShellWorld from a map of settings, collects warnings through a log sink and
 * reads the opened addresses from the headless platform's browser. The settings checker is called
 * directly, and the watch manager test steps a plain Runtime through a scene load.
 */
#include <gtest/gtest.h>

#include "engine/headless/headless_platform.h"
#include "shell/options_menu.h"
#include "shell/platform.h"
#include "shell/shell_fixture.h"
#include "shell/shell_settings.h"
#include "shell/watch_kit.h"

namespace {

using shell_test::ShellWorld;

// Taken by value so that the callers' temporary map can be moved on into the world settings.
engine::WorldSettings withSettings(std::map<std::string, std::string> values) {
  engine::WorldSettings settings = shell_test::titleAndPages();
  settings.settings = std::move(values);
  return settings;
}

struct LinkScene {
  ShellWorld w;
  OptionsMenu* options = w.world.createObject("Options")->AddComponent<OptionsMenu>();
  std::vector<std::string> warnings;

  explicit LinkScene(std::map<std::string, std::string> values)
      : w(withSettings(std::move(values))) {
    // The sink holds this pointer, so a LinkScene must stay where it was built while its runtime
    // can still log.
    w.runtime.log().addSink([this](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
    });
  }
  // Returns the browser's own list, so a later call shows the links opened since. The cast relies
  // on ShellWorld running on the headless platform.
  const std::vector<std::string>& opened() {
    return static_cast<engine::HeadlessPlatform&>(w.runtime.platform()).browser().opened();
  }
};

TEST(Links, EachOptionOpensItsAddressAndTheStoreEditionPicksTheMoreAppsPage) {
  // Contact, privacy and more-apps pages are built from publisherHost, while the seal and social
  // pages are whole addresses, with plain http accepted. No storeEdition is given, so MoreApps
  // takes the google page.
  LinkScene s({{"publisherHost", "books.example.com"},
               {"sealPageUrl", "https://seal.example.org/certificate?id=7"},
               {"socialPageUrl", "http://social.example.net/brimwood"}});
  s.options->KeepInTouch();
  s.options->EnablePrivacyPolicy();
  s.options->OnSealButtonPressed();
  s.options->FaceBook();
  s.options->MoreApps();
  EXPECT_EQ(s.opened(), (std::vector<std::string>{
                            "https://books.example.com/contact-us",
                            "https://books.example.com/privacy-policy/",
                            "https://seal.example.org/certificate?id=7",
                            "http://social.example.net/brimwood",
                            "https://books.example.com/moreapps/google.html",
                        }));
  EXPECT_EQ(s.w.valuesOf("link", "link").size(), 5u);
  EXPECT_TRUE(s.warnings.empty());
  EXPECT_FALSE(Platform::IsAmazon());

  LinkScene amazon({{"publisherHost", "books.example.com"}, {"storeEdition", "amazon"}});
  // IsAmazon takes no runtime as an argument. The answer turns from false to true once the second
  // scene is built, although the first still exists.
  EXPECT_TRUE(Platform::IsAmazon());
  amazon.options->MoreApps();
  EXPECT_EQ(amazon.opened(),
            (std::vector<std::string>{"https://books.example.com/moreapps/amazon.html"}));
}

TEST(Links, AnEmptyOrRefusedAddressOpensNothingAndAWarningNamesTheLink) {
  // With no publisherHost the contact page has no address. The other two have one, but with a
  // scheme that is refused, so their warnings are worded differently.
  LinkScene s({{"sealPageUrl", "javascript:alert(1)"}, {"socialPageUrl", "file:///etc/passwd"}});
  s.options->KeepInTouch();
  s.options->OnSealButtonPressed();
  s.options->FaceBook();
  EXPECT_TRUE(s.opened().empty());
  ASSERT_EQ(s.warnings.size(), 3u);
  EXPECT_EQ(s.warnings[0], "The link \"contact page\" has no address; nothing opened");
  EXPECT_NE(s.warnings[1].find("\"certification seal page\" opened nothing"), std::string::npos);
  EXPECT_NE(s.warnings[2].find("\"social-media page\" opened nothing"), std::string::npos);
  // The link event is recorded for addresses that open, so a refused one leaves a warning and no
  // event.
  EXPECT_TRUE(s.w.valuesOf("link", "link").empty());
}

TEST(AppSettings, EachBadSettingIsAnErrorNamingFileAndPlace) {
  std::vector<std::string> problems;
  shell_settings::checkSettings("story.json",
                                {{"storeEdition", "itunes"},
                                 {"publisherHost", "books.example.com/path"},
                                 {"sealPageUrl", "ftp://seal.example.org/"},
                                 {"socialPageUrl", "https://social.example.net/a b"},
                                 {"publisherHost", "books.example.com"},
                                 {"somethingElse", "kept for other features"}},
                                problems);
  // The plain host name and the unknown key add nothing. The four bad values are reported in the
  // order checked below.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(
      problems[0],
      "story.json: /settings/storeEdition: expected \"google\" or \"amazon\", not \"itunes\"");
  // rfind with position 0 matches at the start alone, so file, place and opening words are fixed
  // while the rest of the message may change.
  EXPECT_EQ(problems[1].rfind("story.json: /settings/publisherHost: expected a host name", 0), 0u);
  EXPECT_EQ(problems[2].rfind("story.json: /settings/sealPageUrl: ", 0), 0u);
  EXPECT_EQ(problems[3].rfind("story.json: /settings/socialPageUrl: ", 0), 0u);
}

TEST(WatchKitTesselManager, TheFirstManagerOfTheRunStaysAndLaterCopiesRemoveThemselves) {
  engine::Runtime runtime(shell_test::titleAndPages());
  engine::World& world = runtime.world();
  (void)world.loadSceneNow("01_Intro");
  auto* first = world.createObject("Watch")->AddComponent<WatchKitTesselManager>();
  EXPECT_EQ(first->m_appleGroup, "group.company.watchkittessel");
  world.loadScene("03_Bear");
  // loadScene takes effect in this step; the first manager has to live through it for the copy to
  // find it.
  world.step(0.1f);
  engine::GameObject* copy = world.createObject("Watch");
  copy->AddComponent<WatchKitTesselManager>();
  // The copy is gone as soon as its component is added, before another step runs.
  EXPECT_FALSE(copy->isAlive());
  world.step(0.1f);
  ASSERT_EQ(world.findAllComponents<WatchKitTesselManager>().size(), 1u);
  EXPECT_EQ(WatchKitTesselManager::instance(runtime), first);
}

}  // namespace
