// StoryReadOnce: while one is alive a story file is read and parsed once, whatever changes on
// disk; before and after it, every read goes to the disk.

#include "engine/resources/story_read_once.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "story/temp_story.h"

namespace {

constexpr engine::StoryFileLimit kLimit{64, "a test file"};

std::string readText(const story_test::TempDir& story, const char* path) {
  auto text = engine::readStoryFile(story.path(), path, kLimit);
  return text ? text.value() : "error: " + text.error().message;
}

TEST(StoryReadOnce, AFileReadsAsItFirstDidUntilTheScopeEnds) {
  story_test::TempDir story("read-once");
  story.write("a.json", R"({"v": 1})");
  {
    engine::StoryReadOnce once;
    EXPECT_EQ(readText(story, "a.json"), R"({"v": 1})");
    EXPECT_EQ(readText(story, "b.json").rfind("error: b.json: ", 0), 0u);
    story.write("a.json", R"({"v": 2})");
    story.write("b.json", R"({"v": 3})");
    EXPECT_EQ(readText(story, "a.json"), R"({"v": 1})");
    EXPECT_EQ(readText(story, "b.json").rfind("error: b.json: ", 0), 0u)
        << "a file missing when first read stays missing";
    // Another limit is another read: the limit decides what the read gives.
    EXPECT_FALSE(engine::readStoryFile(story.path(), "a.json", {4, "a tiny file"}));
  }
  EXPECT_EQ(readText(story, "a.json"), R"({"v": 2})");
  EXPECT_EQ(readText(story, "b.json"), R"({"v": 3})");
}

TEST(StoryReadOnce, ALinkMadeAfterAPathWasResolvedDoesNotChangeWhereItLeads) {
  story_test::TempDir story("read-once-link");
  story_test::TempDir outside("read-once-outside");
  std::filesystem::create_directories(story.path() / "Sprites");
  story.write("Sprites/x.txt", "inside");
  outside.write("Sprites/x.txt", "outside");
  engine::StoryReadOnce once;
  EXPECT_EQ(readText(story, "Sprites/x.txt"), "inside");
  std::filesystem::remove_all(story.path() / "Sprites");
  std::filesystem::create_directory_symlink(outside.path() / "Sprites", story.path() / "Sprites");
  EXPECT_EQ(readText(story, "Sprites/x.txt"), "inside");
}

TEST(StoryReadOnce, TheSameTextParsesToTheSameDocumentAndErrorsNameEachFile) {
  engine::StoryReadOnce once;
  auto first = engine::parseJsonFile(R"({"a": [1, 2]})", "one.json");
  auto again = engine::parseJsonFile(R"({"a": [1, 2]})", "one.json");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first.value(), again.value());
  // A document handed out is the caller's own: changing it changes no later parse.
  first.value()["a"] = nullptr;
  EXPECT_EQ(engine::parseJsonFile(R"({"a": [1, 2]})", "one.json").value(), again.value());

  auto broken = engine::parseJsonFile("{", "one.json");
  auto brokenElsewhere = engine::parseJsonFile("{", "two.json");
  ASSERT_FALSE(broken);
  ASSERT_FALSE(brokenElsewhere);
  EXPECT_EQ(broken.error().message.rfind("one.json: ", 0), 0u);
  EXPECT_EQ(brokenElsewhere.error().message.rfind("two.json: ", 0), 0u);
}

}  // namespace
