/*
 * Decides where unpacked bundles live and turns a downloaded archive into a finished cache entry.
 * The path of an entry is derived from bundle, variant and hash alone, so holds() needs no index
 * and just looks for the folder. store() unpacks under a partial name and then renames, which
 * makes the entry appear in one step.
 */
#include "engine/bundles/bundle_cache.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/bundles/bundle_archive.h"

namespace engine {
namespace {

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // An empty or relative value counts as unset, so the caller moves on to its next choice.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> userBundleCacheDir() {
  if (auto xdg = absoluteFromEnvironment("XDG_CACHE_HOME")) return *xdg / "lorekit" / "bundles";
  if (auto home = absoluteFromEnvironment("HOME")) return *home / ".cache" / "lorekit" / "bundles";
  return std::nullopt;
}

Result<std::filesystem::path> makeTemporaryBundleCacheDir() {
  std::error_code ec;
  std::string pattern =
      (std::filesystem::temp_directory_path(ec) / "lorekit-bundles-XXXXXX").string();
  if (ec) return Error{"no temporary folder for bundles: " + ec.message()};
  // mkdtemp replaces the X characters inside pattern itself, so afterwards pattern is the path of
  // the new folder.
  if (::mkdtemp(pattern.data()) == nullptr)
    return Error{"cannot make a temporary folder for bundles in " + pattern};
  return std::filesystem::path(pattern);
}

std::filesystem::path BundleCache::entry(std::string_view bundle, std::string_view variant,
                                         std::string_view sha256) const {
  return root_ / std::string(bundle) / (std::string(variant) + "-" + std::string(sha256));
}

bool BundleCache::holds(std::string_view bundle, std::string_view variant,
                        std::string_view sha256) const {
  std::error_code ec;
  // A link at this place does not count as an entry, and neither does a path that cannot be
  // examined.
  return std::filesystem::is_directory(
      std::filesystem::symlink_status(entry(bundle, variant, sha256), ec));
}

Result<std::filesystem::path> BundleCache::store(std::string_view bundle, std::string_view variant,
                                                 std::string_view sha256,
                                                 std::span<const std::uint8_t> bytes,
                                                 std::string_view archiveName) {
  const std::filesystem::path final = entry(bundle, variant, sha256);
  const std::filesystem::path folder = final.parent_path();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{"the bundle cache " + folder.string() + " cannot be made: " + ec.message()};
  // What an earlier run left half written.
  const std::string partialPrefix = ".partial-" + final.filename().string() + "-";
  // The prefix includes variant and hash, so partial folders of other entries are left alone.
  for (const auto& item : std::filesystem::directory_iterator(folder, ec))
    if (item.path().filename().string().starts_with(partialPrefix))
      std::filesystem::remove_all(item.path(), ec);
  // Lies in the same parent folder as the entry, because a rename cannot cross file systems.
  const std::filesystem::path partial =
      folder / (partialPrefix + std::to_string(static_cast<long>(::getpid())));
  // extractBundleArchive refuses a folder that exists. If it fails, it removes the partial folder
  // itself.
  std::filesystem::remove_all(partial, ec);
  if (Status unpacked = extractBundleArchive(bytes, partial, archiveName); !unpacked)
    return Error{unpacked.message()};
  // Renaming onto a folder with files in it fails. That happens when another run finished first,
  // which the holds() test below recognises.
  std::filesystem::rename(partial, final, ec);
  if (ec) {
    // A separate code, so ec still holds the reason of the failed rename for the message.
    std::error_code ignored;
    std::filesystem::remove_all(partial, ignored);
    if (holds(bundle, variant, sha256)) return final;
    return Error{"the bundle cache entry " + final.string() +
                 " cannot be written: " + ec.message()};
  }
  return final;
}

}  // namespace engine
