/*
 * Checks the folder cache that holds unpacked bundles by bundle name, variant and archive hash,
 * and how the user's cache folder is chosen from the environment. The cache test plants a leftover
 * partial folder, then stores a good and a bad archive and looks at what remains on disk. The
 * folder test sets two environment variables through a guard object that puts the old values back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/bundles/bundle_cache.h"
#include "engine/bundles/bundle_fixture.h"
#include "story/temp_story.h"

namespace {

using bundle_test::bytesOf;
using bundle_test::tarGz;

TEST(BundleCache, AHalfWrittenEntryNeverCountsAndIsClearedWhenTheEntryIsWritten) {
  story_test::TempDir root("bundle-cache");
  engine::BundleCache cache(root.path());
  // A made-up key, not the archive's real hash. That store accepts it shows that comparing hash
  // and bytes is left to its caller.
  const std::string hash(64, 'c');
  // What a run that crashed while unpacking leaves behind.
  root.write("03_page/.partial-hd-" + hash + "-4242/scenes/03_Page.json", "{\"objects\": [");
  EXPECT_FALSE(cache.holds("03_page", "hd", hash));

  const std::string archive = tarGz({{"scenes/03_Page.json", R"({"objects": []})"}});
  auto stored = cache.store("03_page", "hd", hash, bytesOf(archive), "03_page (hd)");
  ASSERT_TRUE(stored) << stored.error().message;
  EXPECT_EQ(stored.value(), cache.entry("03_page", "hd", hash));
  EXPECT_TRUE(cache.holds("03_page", "hd", hash));
  EXPECT_FALSE(cache.holds("03_page", "sd", hash));
  EXPECT_FALSE(
      std::filesystem::exists(root.path() / "03_page" / (".partial-hd-" + hash + "-4242")));

  // A bad archive for another entry leaves neither an entry nor a partial folder.
  const std::string bad = tarGz({{"../out", "x"}});
  EXPECT_FALSE(cache.store("03_page", "sd", hash, bytesOf(bad), "03_page (sd)"));
  EXPECT_FALSE(cache.holds("03_page", "sd", hash));
  size_t left = 0;
  for (const auto& item : std::filesystem::directory_iterator(root.path() / "03_page"))
    left += item.path().filename().string().starts_with(".partial") ? 1 : 0;
  EXPECT_EQ(left, 0u);
}

// Sets a variable, or removes it when the value is null, for as long as the object lives. The name
// is kept as a pointer, so it must outlive the object, as a literal does. The change is seen by
// the whole process.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may go stale at the next setenv. An
    // unset variable stays nullopt, which differs from one set to empty text.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Environment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(BundleCache, TheUserCacheFollowsXdgCacheHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> expected;
  };
  // A relative XDG_CACHE_HOME counts as unset, and with no HOME either there is no folder to
  // offer.
  const std::vector<Case> cases{
      {"/x/cache", "/home/a", "/x/cache/lorekit/bundles"},
      {nullptr, "/home/a", "/home/a/.cache/lorekit/bundles"},
      {"relative/cache", "/home/a", "/home/a/.cache/lorekit/bundles"},
      {nullptr, nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    Environment xdg("XDG_CACHE_HOME", c.xdg);
    Environment home("HOME", c.home);
    const auto dir = engine::userBundleCacheDir();
    ASSERT_EQ(dir.has_value(), c.expected.has_value()) << (c.xdg ? c.xdg : "-");
    if (dir) {
      EXPECT_EQ(dir->string(), *c.expected);
    }
  }
}

}  // namespace
