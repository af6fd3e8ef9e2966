#pragma once

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput; built with clang's
// -fsanitize=fuzzer (LOREKIT_FUZZ=ON) libFuzzer drives it, otherwise replay_main.cpp feeds it
// the files and folders named on the command line, so normal builds keep the targets
// compiling and replay the committed corpora as tests.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// A story folder of this process's own under the temporary directory, removed at exit, for
// readers that take a file rather than text.
const std::filesystem::path& scratchStory();

// Writes `bytes` to `storyPath` inside the scratch story, creating its folders.
std::filesystem::path writeScratch(std::string_view storyPath, std::span<const uint8_t> bytes);

inline std::string_view asText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
