/*
 * Packs folders into .tar.gz bundles, unpacks them again, and checks which inputs both directions
 * refuse. The test helpers build archives in memory, so entries that the packer would not produce
 * can be fed straight to the extractor. Each refusal must come with a failed status, and a refused
 * extraction must also leave no target folder behind. Every test works in its own temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/bundles/bundle_archive.h"
#include "engine/bundles/bundle_fixture.h"
#include "story/temp_story.h"

namespace {

using bundle_test::bytesOf;
using bundle_test::Entry;
using bundle_test::tarGz;

// A file that cannot be opened reads as an empty string here, not as an error.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BundleArchive, PackedFoldersUnpackToTheSameFilesAndPackTheSameBytesTwice) {
  story_test::TempDir scratch("bundle-pack");
  scratch.write("source/scenes/03_Page.json", R"({"objects": []})");
  // The length is given because the text starts with a NUL byte, where a plain literal would end:
  // 3 control bytes and 6 letters make 9.
  scratch.write("source/Audio/voice.ogg", std::string("\0\1\2binary", 9));
  // No file implies this folder, so it survives only if the packer writes an entry for the folder
  // itself.
  scratch.folder("source/Empty");
  ASSERT_TRUE(engine::packBundleArchive(scratch.path() / "source", scratch.path() / "a.tar.gz"));
  ASSERT_TRUE(engine::packBundleArchive(scratch.path() / "source", scratch.path() / "b.tar.gz"));
  const std::string archive = readAll(scratch.path() / "a.tar.gz");
  // Bundles are identified by the SHA-256 of their archive, so packing an unchanged folder again
  // must not change a single byte.
  EXPECT_EQ(archive, readAll(scratch.path() / "b.tar.gz"));

  const auto unpacked = scratch.path() / "unpacked";
  ASSERT_TRUE(engine::extractBundleArchive(bytesOf(archive), unpacked, "a.tar.gz"));
  EXPECT_EQ(readAll(unpacked / "scenes/03_Page.json"), R"({"objects": []})");
  EXPECT_EQ(readAll(unpacked / "Audio/voice.ogg"), std::string("\0\1\2binary", 9));
  EXPECT_TRUE(std::filesystem::is_directory(unpacked / "Empty"));
}

TEST(BundleArchive, PackingRefusesLinksInTheSourceFolder) {
  story_test::TempDir scratch("bundle-pack-link");
  scratch.write("source/scenes/03_Page.json", "{}");
  scratch.link("source/scenes/secret.json", "/etc/passwd");
  const auto packed =
      engine::packBundleArchive(scratch.path() / "source", scratch.path() / "a.tar.gz");
  ASSERT_FALSE(packed);
  // The message has to name the link, so that it can be found in a large folder.
  EXPECT_NE(packed.message().find("secret.json"), std::string::npos) << packed.message();
}

TEST(BundleArchive, EntriesThatWouldLeaveTheBundleOrAreNoPlainFilesAreRefused) {
  const Entry scene{"scenes/03_Page.json", "{}"};
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* message;
  };
  // Most cases put a good scene first, so the extractor has met a valid file before it reaches the
  // bad entry. In "parent inside", scenes/.. is the target itself and the next .. is its parent,
  // so the file would land beside the target, as escaped.json in the scratch folder.
  const std::vector<Case> cases{
      {"parent folder", {scene, {"../escaped.json", "x"}}, "\"..\""},
      {"parent inside", {scene, {"scenes/../../escaped.json", "x"}}, "\"..\""},
      {"absolute", {scene, {"/tmp/escaped.json", "x"}}, "absolute"},
      {"symbolic link", {{"scenes/03_Page.json", "/etc/passwd", Entry::Symlink}}, "links"},
      {"hard link", {scene, {"scenes/copy.json", "/etc/passwd", Entry::Hardlink}}, "links"},
      {"fifo", {scene, {"scenes/pipe", "", Entry::Fifo}}, "only files and folders"},
      {"twice", {scene, scene}, "given twice"},
      {"backslash", {scene, {"scenes\\x.json", "x"}}, "write '/'"},
  };
  for (const Case& c : cases) {
    story_test::TempDir scratch("bundle-bad");
    const auto target = scratch.path() / "unpacked";
    const auto status =
        engine::extractBundleArchive(bytesOf(tarGz(c.entries)), target, "bad.tar.gz");
    ASSERT_FALSE(status) << c.what;
    EXPECT_NE(status.message().find(c.message), std::string::npos)
        << c.what << ": " << status.message();
    EXPECT_NE(status.message().find("bad.tar.gz"), std::string::npos) << c.what;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.what << ": a half bundle was left";
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "escaped.json")) << c.what;
    EXPECT_FALSE(std::filesystem::exists("/tmp/escaped.json")) << c.what;
  }
}

TEST(BundleArchive, BytesThatAreNoArchiveAreRefused) {
  story_test::TempDir scratch("bundle-garbage");
  // The half archive still begins as a proper gzip stream, so its fault shows only when the data
  // ends too early. The HTML text fails as a format from its first bytes.
  const std::string whole = tarGz({{"scenes/03_Page.json", std::string(5000, 'x')}});
  for (const std::string& bytes :
       {std::string("<html>not found</html>"), whole.substr(0, whole.size() / 2)}) {
    const auto target = scratch.path() / "unpacked";
    EXPECT_FALSE(engine::extractBundleArchive(bytesOf(bytes), target, "garbage.tar.gz"));
    EXPECT_FALSE(std::filesystem::exists(target));
  }
}

}  // namespace
