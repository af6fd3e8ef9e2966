// Feeds arbitrary bytes to the readers of content bundles: the bundle manifest and the
// archive unpacker. Neither may crash, hang or leak on any input, and the unpacker may
// write nothing outside the folder it is given; bad input must come back as an error value.

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/bundles/bundle_archive.h"
#include "engine/bundles/bundle_manifest.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::parseBundleManifest(text, "bundles.json");

  const std::filesystem::path scratch = fuzz::scratchStory() / "bundle";
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  std::filesystem::create_directories(scratch, ec);
  engine::BundleArchiveLimits limits;
  limits.maxEntries = 1000;
  limits.maxUnpackedBytes = 16 * 1024 * 1024;
  (void)engine::extractBundleArchive({data, size}, scratch / "unpacked", "fuzz.tar.gz", limits);
  return 0;
}
