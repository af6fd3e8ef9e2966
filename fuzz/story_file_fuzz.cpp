// Feeds arbitrary bytes to the readers of story files: a scene file, a script asset and a
// story manifest. None of them may crash, hang or leak on any input; bad input must come
// back as an error value.
//
// Built with clang's -fsanitize=fuzzer (LOREKIT_FUZZ=ON) this is a libFuzzer target; built
// without it, a small main replays the files named on the command line, so CI keeps the
// target compiling and can replay a corpus.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/resources/resource_store.h"
#include "engine/story/scene_file.h"
#include "engine/story/story_manifest.h"
#include "lorekit/lorekit_script_data.h"

namespace {

const std::filesystem::path& scratchStory() {
  static const std::filesystem::path root = [] {
    auto dir = std::filesystem::temp_directory_path() /
               ("lorekit-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir / "Resources" / "Lorekit");
    return dir;
  }();
  return root;
}

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::ResourceStore store;
  store.setRoot(scratchStory());
  (void)engine::loadSceneText(text, "scenes/fuzz.json", store);

  write(scratchStory() / "Resources" / "Lorekit" / "fuzz_Resource.json", text);
  (void)store.loadFile("Resources/Lorekit/fuzz_Resource.json",
                       Brimwood::Lorekit::LorekitScriptData::StaticClass());

  write(scratchStory() / "story.json", text);
  (void)engine::loadStoryManifest(scratchStory());
  return 0;
}

#ifndef LOREKIT_LIBFUZZER
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    std::printf("%s: ok\n", argv[i]);
  }
  std::filesystem::remove_all(scratchStory());
  return 0;
}
#endif
