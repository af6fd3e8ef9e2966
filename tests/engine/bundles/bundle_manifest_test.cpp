/*
 * Reads bundles.json text into a manifest, writes it back, and checks the error given for each
 * kind of mistake. A helper produces a valid variant in which a test can replace one field, so a
 * case fails for one chosen reason. The last test moves on to whole story folders, where the
 * bundle manifest and the scene list in story.json have to agree.
 */
#include <gtest/gtest.h>

#include "engine/bundles/bundle_manifest.h"

namespace {

// Has the form of a SHA-256, 64 lower-case hex digits, which is enough because nothing is
// downloaded or hashed here.
const std::string kHash(64, 'a');

// The size is a string but is inserted without quotes, so it becomes a JSON number. The texts are
// not escaped, so they must not contain quotes or backslashes.
std::string variant(const std::string& url = "https://cdn.example.com/p-hd.tar.gz",
                    const std::string& size = "1200", const std::string& hash = kHash) {
  return R"({"url": ")" + url + R"(", "size": )" + size + R"(, "sha256": ")" + hash + R"("})";
}

TEST(BundleManifest, ReadsBundlesTheirScenesAndVariantsAndWritesThemBack) {
  const std::string text = R"({"bundles": {"03_page": {"scenes": ["03_Page", "04_End"],
      "variants": {"sd": )" +
                           variant("https://cdn.example.com/p-sd.tar.gz", "800") + R"(, "hd": )" +
                           variant() + "}}}}";
  auto manifest = engine::parseBundleManifest(text, "bundles.json");
  ASSERT_TRUE(manifest) << manifest.error().message;
  const auto& bundle = manifest.value().bundles.at("03_page");
  EXPECT_EQ(bundle.scenes, (std::vector<std::string>{"03_Page", "04_End"}));
  EXPECT_EQ(bundle.variants.at("sd").size, 800u);
  EXPECT_EQ(bundle.variants.at("hd").url, "https://cdn.example.com/p-hd.tar.gz");
  // An ASSERT, because the next line dereferences the pointer. A scene that is in no bundle gives
  // null, as 01_Intro does below.
  ASSERT_NE(manifest.value().bundleOfScene("04_End"), nullptr);
  EXPECT_EQ(*manifest.value().bundleOfScene("04_End"), "03_page");
  EXPECT_EQ(manifest.value().bundleOfScene("01_Intro"), nullptr);

  // The written text is parsed again instead of compared, which leaves its layout and key order
  // free.
  auto again = engine::parseBundleManifest(engine::bundleManifestText(manifest.value()), "x");
  ASSERT_TRUE(again) << again.error().message;
  EXPECT_EQ(again.value().bundles.at("03_page").variants.at("hd").sha256, kHash);
}

// The expected text is the file name, then the path of the faulty value inside the JSON, then the
// problem. Text that is not JSON has no such path, so it is reported by line.
TEST(BundleManifest, EveryProblemNamesFileAndPlace) {
  struct Case {
    std::string text;
    std::string message;
  };
  // List positions count from 0, and a scene claimed twice is reported at the later bundle, here
  // c. The variant with just a url lacks the hash as well, but the size is what gets named. A size
  // of 0 is refused even though it is a whole number.
  const std::vector<Case> cases{
      {R"({"bundles": {"Up!": {"scenes": ["A"], "variants": {"hd": )" + variant() + "}}}}",
       "bundles.json: /bundles/Up!: \"Up!\" is not a valid bundle name"},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"HD": )" + variant() + "}}}}",
       "bundles.json: /bundles/b/variants/HD: \"HD\" is not a valid variant name"},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"hd": )" + variant("ftp://x/y") + "}}}}",
       "bundles.json: /bundles/b/variants/hd/url:"},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"hd": )" + variant("https://x/y", "0") +
           "}}}}",
       "bundles.json: /bundles/b/variants/hd/size: expected a whole number of bytes"},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"hd": )" +
           variant("https://x/y", "5", std::string(64, 'G')) + "}}}}",
       "bundles.json: /bundles/b/variants/hd/sha256: expected 64 lower-case hex digits"},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"hd": {"url": "https://x/y"}}}}})",
       "bundles.json: /bundles/b/variants/hd: missing \"size\""},
      {R"({"bundles": {"b": {"scenes": ["A"], "variants": {"hd": )" + variant() +
           R"(}}, "c": {"scenes": ["A"], "variants": {"hd": )" + variant() + "}}}}",
       "bundles.json: /bundles/c/scenes/0: scene \"A\" is in more than one bundle"},
      {R"({"bundles": {"b": {"scenes": ["a/b"], "variants": {"hd": )" + variant() + "}}}}",
       "bundles.json: /bundles/b/scenes/0: expected a scene name"},
      {R"({"bundle": {}})", "bundles.json: /bundle: unknown key"},
      {R"({"bundles": )", "bundles.json: line 1"},
  };
  for (const Case& c : cases) {
    auto manifest = engine::parseBundleManifest(c.text, "bundles.json");
    ASSERT_FALSE(manifest) << c.text;
    EXPECT_NE(manifest.error().message.find(c.message), std::string::npos)
        << c.text << "\n"
        << manifest.error().message;
  }
}

}  // namespace

#include "engine/story/story.h"
#include "story/temp_story.h"

namespace {

TEST(BundleManifest, TheStoryCheckSkipsBundledScenesAndRefusesBundledScenesItDoesNotList) {
  story_test::TempDir story("bundled-check");
  const std::string entry = R"({"scenes": ["03_Page"], "variants": {"hd": )" + variant() + "}}";
  // 03_Page is in the scene list but has no file under scenes. The story still opens because a
  // bundle claims that page.
  story.write({{"story.json", R"({"title": "t", "scenes": ["01_Intro", "03_Page"]})"},
               {"scenes/01_Intro.json", R"({"objects": []})"},
               {"bundles.json", R"({"bundles": {"p": )" + entry + "}}"}});
  auto opened = engine::openStory(story.path());
  EXPECT_TRUE(opened) << opened.error().message;  // no scenes/03_Page.json needed

  // Only the scene list changes. bundles.json still claims 03_Page, which the story no longer
  // lists, so the two files now contradict each other.
  story.write("story.json", R"({"title": "t", "scenes": ["01_Intro"]})");
  opened = engine::openStory(story.path());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message,
            "bundles.json: /bundles/p/scenes: scene \"03_Page\" is not in the scene list of "
            "story.json");

  // The closing brace is missing, so this is not valid JSON. It must stop the story from opening,
  // not count as a story without bundles. Just the file name is checked, which leaves the parser's
  // wording free.
  story.write("bundles.json", R"({"bundles": [])");
  opened = engine::openStory(story.path());
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("bundles.json: "), std::string::npos);
}

}  // namespace
