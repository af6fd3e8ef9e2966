#pragma once

// Unpacked bundles on disk, one folder per bundle, variant and hash:
//   <root>/<bundle>/<variant>-<sha256>/
// A bundle is unpacked into a hidden ".partial-..." folder beside its entry and renamed
// into place only once every file is written, so an entry that exists is whole: a crash
// mid-way leaves only a partial folder, which never counts and is cleared the next time
// the same entry is written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// The user's cache: $XDG_CACHE_HOME/lorekit/bundles, else ~/.cache/lorekit/bundles. None
// when neither XDG_CACHE_HOME nor HOME names an absolute folder.
std::optional<std::filesystem::path> userBundleCacheDir();

// A new, empty folder under the system's temporary folder, for runs that keep nothing.
Result<std::filesystem::path> makeTemporaryBundleCacheDir();

class BundleCache {
 public:
  explicit BundleCache(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path entry(std::string_view bundle, std::string_view variant,
                              std::string_view sha256) const;
  bool holds(std::string_view bundle, std::string_view variant, std::string_view sha256) const;
  // Unpacks the archive in `bytes` as the entry and returns its folder. When another run
  // finished the same entry first, its folder is kept and returned.
  Result<std::filesystem::path> store(std::string_view bundle, std::string_view variant,
                                      std::string_view sha256, std::span<const std::uint8_t> bytes,
                                      std::string_view archiveName);

 private:
  std::filesystem::path root_;
};

}  // namespace engine
