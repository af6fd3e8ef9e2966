#pragma once

// Bundles are gzip-compressed tar archives of story files (scenes, scripts, assets), laid
// out as in the story folder. Only regular files and folders may be in one, under names
// that follow the story's path rules: no absolute names, no "." or ".." parts, no
// backslashes; links, devices and FIFOs are refused, and so is a name given twice.
// libarchive is loaded by the first call (engine/bundles/archive_library.h); without it both
// calls fail, saying so.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

struct BundleArchiveLimits {
  std::uint64_t maxEntries = 100'000;
  std::uint64_t maxUnpackedBytes = 4ull * 1024 * 1024 * 1024;
};

// Unpacks the archive in `bytes` into `folder`, which must not exist yet. On failure the
// error names `archiveName` and the entry, and `folder` is removed again.
Status extractBundleArchive(std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& folder, std::string_view archiveName,
                            const BundleArchiveLimits& limits = {});

// Packs every file under `sourceFolder` (sorted by name, times and owners zeroed, so the
// same files always give the same bytes) into `archiveFile`. Links and other special files
// under the folder are refused.
Status packBundleArchive(const std::filesystem::path& sourceFolder,
                         const std::filesystem::path& archiveFile);

}  // namespace engine
