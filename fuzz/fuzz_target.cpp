/*
 * Turns fuzz input into files for readers that need a path, within one folder per process that is
 * created on first use.
 */
#include "fuzz_target.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fuzz {
namespace {

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchStory(), ignored);
}

}  // namespace

const std::filesystem::path& scratchStory() {
  static const std::filesystem::path root = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    auto dir = std::filesystem::temp_directory_path() /
               ("lorekit-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir);
    std::atexit(removeScratch);
    return dir;
  }();
  return root;
}

std::filesystem::path writeScratch(std::string_view storyPath, std::span<const uint8_t> bytes) {
  // Expects a relative path; an absolute one would replace the scratch folder.
  const std::filesystem::path file = scratchStory() / storyPath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file;
}

}  // namespace fuzz
