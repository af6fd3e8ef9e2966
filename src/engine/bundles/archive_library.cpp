/*
 * Fills a table of libarchive function pointers and keeps one such table, or the error, for the
 * whole process.
 */
#include "engine/bundles/archive_library.h"

#include "engine/base/shared_library.h"

namespace engine {
namespace {

constexpr const char* kPurpose = "content bundles";

}  // namespace

Result<ArchiveLibrary> loadArchiveLibrary(const std::string& fileName) {
  Result<SharedLibrary> library = openSharedLibrary(kPurpose, fileName);
  if (!library) return library.error();
  ArchiveLibrary archive;
  Status bound;
#define LOREKIT_ARCHIVE_BIND(name) \
  bindLibraryFunction(kPurpose, library.value(), "archive_" #name, archive.name, bound);
  // Once one lookup fails, the remaining binds return at once, so bound names the first missing
  // function.
  LOREKIT_ARCHIVE_FUNCTIONS(LOREKIT_ARCHIVE_BIND)
#undef LOREKIT_ARCHIVE_BIND
  if (!bound) return Error{bound.message()};
  return archive;
}

const Result<ArchiveLibrary>& archiveLibrary() {
  // A failed load is kept as well and is not tried again.
  static const Result<ArchiveLibrary> library = loadArchiveLibrary();
  return library;
}

}  // namespace engine
