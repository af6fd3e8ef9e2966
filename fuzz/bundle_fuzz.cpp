// Feeds arbitrary bytes to the readers of content bundles: the bundle manifest and the
// archive unpacker. Neither may crash, hang or leak on any input, and the unpacker may
// write nothing outside the folder it is given; bad input must come back as an error value.
//
// Built with clang's -fsanitize=fuzzer (LOREKIT_FUZZ=ON) this is a libFuzzer target; built
// without it, a small main replays the files named on the command line.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/bundles/bundle_archive.h"
#include "engine/bundles/bundle_manifest.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() /
      ("lorekit-bundle-fuzz-" + std::to_string(static_cast<long>(::getpid())));
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::parseBundleManifest(text, "bundles.json");

  std::error_code ec;
  std::filesystem::remove_all(scratch(), ec);
  std::filesystem::create_directories(scratch(), ec);
  engine::BundleArchiveLimits limits;
  limits.maxEntries = 1000;
  limits.maxUnpackedBytes = 16 * 1024 * 1024;
  (void)engine::extractBundleArchive({data, size}, scratch() / "unpacked", "fuzz.tar.gz", limits);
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
  std::error_code ec;
  std::filesystem::remove_all(scratch(), ec);
  return 0;
}
#endif
