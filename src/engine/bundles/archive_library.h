#pragma once

// libarchive, loaded by the first bundle that is packed or unpacked rather than with the
// program: it brings some fifteen libraries (XML, ICU, compressors) that a run without
// bundles never needs. The functions the bundle archives use are taken from it once and
// checked.

#include <archive.h>
#include <archive_entry.h>

#include <string>

#include "engine/base/result.h"

namespace engine {

inline constexpr const char* kArchiveLibraryFile = "libarchive.so.13";

// One field per function, named without its "archive_" prefix (lib.read_new()).
// clang-format off
#define LOREKIT_ARCHIVE_FUNCTIONS(X) \
  X(error_string) X(read_new) X(read_free) X(read_support_filter_gzip) \
  X(read_support_format_tar) X(read_open_memory) X(read_next_header) X(read_data_block) \
  X(write_new) X(write_free) X(write_add_filter_gzip) X(write_set_format_pax_restricted) \
  X(write_set_filter_option) X(write_open_filename) X(write_header) X(write_data) \
  X(write_close) X(entry_new) X(entry_free) X(entry_pathname) X(entry_filetype) \
  X(entry_hardlink) X(entry_set_pathname) X(entry_set_filetype) X(entry_set_perm) \
  X(entry_set_size) X(entry_set_mtime)
// clang-format on

struct ArchiveLibrary {
#define LOREKIT_ARCHIVE_FIELD(name) decltype(&::archive_##name) name = nullptr;
  LOREKIT_ARCHIVE_FUNCTIONS(LOREKIT_ARCHIVE_FIELD)
#undef LOREKIT_ARCHIVE_FIELD
};

// Opens `fileName` and takes every function. The error says that bundles need the library,
// and why it cannot serve:
//   "content bundles need libarchive.so.13: libarchive.so.13: cannot open shared object ..."
Result<ArchiveLibrary> loadArchiveLibrary(const std::string& fileName = kArchiveLibraryFile);

// The process's libarchive, loaded by the first call; later calls give the same library, or
// the same error.
const Result<ArchiveLibrary>& archiveLibrary();

}  // namespace engine
