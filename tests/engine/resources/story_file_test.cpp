// readStoryFile: the one read of every file a story names.

#include "engine/resources/story_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/fifo_guard.h"
#include "story/temp_story.h"

namespace {

using engine::readLimitedFile;
using engine::readStoryFile;
using engine::StoryFileLimit;

// Small enough for a short literal to exceed. The text is the kind of file that ends the error
// message, as in "for a test file".
constexpr StoryFileLimit kEightBytes{8, "a test file"};

TEST(ReadStoryFile, ReadsEveryByteOfAFileUpToTheLimit) {
  story_test::TempDir story("read-file");
  // The explicit length is needed because the text contains a zero byte, at which the string would
  // otherwise end after "ab". Eight bytes also sit exactly on the limit, which must still be
  // accepted.
  const std::string bytes("ab\0\ncd\xff!", 8);
  story.write("Audio/a.bin", bytes);
  const auto read = readStoryFile(story.path(), "Audio/a.bin", kEightBytes);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value(), bytes);
}

TEST(ReadStoryFile, AFileOverTheLimitIsRefusedNamingTheLimitAndTheKind) {
  story_test::TempDir story("too-large");
  // Nine bytes, the smallest size over the limit of eight.
  story.write("scenes/Big.json", "123456789");
  const auto small = readStoryFile(story.path(), "scenes/Big.json", kEightBytes);
  ASSERT_FALSE(small);
  EXPECT_EQ(small.error().message,
            "scenes/Big.json: larger than the limit of 8 bytes for a test file");

  // One byte over the limit: the message below gives it as 4 MiB, 4194304 bytes, so the file is
  // 4194305 long. It also shows that a large limit is worded in MiB, where the small one is in
  // bytes.
  story.sparse("Resources/Strings.xml", engine::kCaptionResourceLimit.maxBytes + 1);
  const auto caption =
      readStoryFile(story.path(), "Resources/Strings.xml", engine::kCaptionResourceLimit);
  ASSERT_FALSE(caption);
  EXPECT_EQ(caption.error().message,
            "Resources/Strings.xml: larger than the limit of 4 MiB for a caption resource");
}

TEST(ReadStoryFile, ALinkInsideTheStoryIsFollowedAndOneLeadingOutIsRefused) {
  story_test::TempDir story("links");
  story_test::TempDir outside("links-outside");
  story.write("Resources/real.txt", "inside");
  story.link("Resources/alias.txt", story.path() / "Resources/real.txt");
  // The target holds seven bytes, within the limit, so the refusal can come only from where the
  // link leads. The error names the path the story used, not the target.
  story.link("Resources/out.txt", outside.write("secret.txt", "outside"));

  const auto inside = readStoryFile(story.path(), "Resources/alias.txt", kEightBytes);
  ASSERT_TRUE(inside) << inside.error().message;
  EXPECT_EQ(inside.value(), "inside");
  const auto out = readStoryFile(story.path(), "Resources/out.txt", kEightBytes);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().message,
            "Resources/out.txt: path \"Resources/out.txt\" leads outside the story folder");
}

// Each case names a file that must not be read, and what the error says after the path.
TEST(ReadStoryFile, RefusesWhatIsNoRegularFileInsideTheStoryWithoutBlocking) {
  story_test::TempDir story("no-regular-file");
  story.folder("scenes/Folder.json");
  // Opening a named pipe for reading normally waits for a writer, so a reader that opened it
  // carelessly would hang the test.
  const auto fifo = story.fifo("Resources/Strings.xml");
  struct Case {
    const char* storyPath;
    const char* error;
  };
  const Case cases[] = {
      {"scenes/Folder.json", "scenes/Folder.json: not a regular file (it is a folder)"},
      {"Resources/Strings.xml", "Resources/Strings.xml: not a regular file"},
      {"scenes/Gone.json", "scenes/Gone.json: cannot be opened (no such file)"},
      {"../story.json", "../story.json: path \"../story.json\" may not contain"},
      {"/dev/zero", "/dev/zero: path \"/dev/zero\" is absolute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storyPath);
    bool blocked = false;
    // The pipe is handed to the helper along with the read, and blocked is passed by reference to
    // report whether the read got stuck. A refusal that came only after waiting would therefore
    // still fail.
    const auto read = story_test::callUnblocked(
        [&] { return readStoryFile(story.path(), c.storyPath, kEightBytes); }, {fifo}, blocked);
    EXPECT_FALSE(blocked);
    ASSERT_FALSE(read);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It leaves the rest of each message open.
    EXPECT_EQ(read.error().message.rfind(c.error, 0), 0u) << read.error().message;
  }
}

// Reading /dev/zero never reaches an end, so the kind of file must be checked first. The error
// uses the display name given as the second argument instead of the real path.
TEST(ReadLimitedFile, RefusesADeviceBeforeReadingIt) {
  const auto read = readLimitedFile("/dev/zero", "input.json", engine::kInputTimelineLimit);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().message, "input.json: not a regular file");
}

}  // namespace
