/*
 * Unpacks and packs gzip-compressed tar bundles through the function table that archiveLibrary()
 * hands out. Unpacking goes header by header: extractInto checks each entry's name and type before
 * it touches the disk, then writeEntryData copies the data while a running total is held against
 * the limits. Packing first collects and checks the names, then writes them in sorted order with
 * fixed metadata. Small owner structs free the libarchive handles on every way out, and errors
 * travel back as Status values.
 */
#include "engine/bundles/bundle_archive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/bundles/archive_library.h"
#include "engine/resources/story_path.h"

namespace engine {
namespace {

// Members are initialised in the order they are declared, so lib must stay above handle, whose
// initialiser calls through it. The handle may come back null, which the user of the struct has to
// check. The two structs below follow the same pattern.
struct ReadArchive {
  explicit ReadArchive(const ArchiveLibrary& lib) : lib(lib) {}
  ~ReadArchive() { lib.read_free(handle); }
  const ArchiveLibrary& lib;
  archive* handle = lib.read_new();
};

struct WriteArchive {
  explicit WriteArchive(const ArchiveLibrary& lib) : lib(lib) {}
  ~WriteArchive() { lib.write_free(handle); }
  const ArchiveLibrary& lib;
  archive* handle = lib.write_new();
};

struct EntryHandle {
  explicit EntryHandle(const ArchiveLibrary& lib) : lib(lib) {}
  ~EntryHandle() { lib.entry_free(handle); }
  const ArchiveLibrary& lib;
  archive_entry* handle = lib.entry_new();
};

// Libarchive may have no text for a failure, and a std::string must not be built from a null
// pointer.
std::string archiveError(const ArchiveLibrary& lib, archive* handle) {
  const char* text = lib.error_string(handle);
  return text != nullptr ? text : "unknown archive error";
}

// "./scenes/a.json" and "scenes/" as "scenes/a.json" and "scenes"; "." and "./" as "".
std::string normalisedName(std::string name) {
  while (name.starts_with("./")) name.erase(0, 2);
  while (name.size() > 1 && name.ends_with('/')) name.pop_back();
  if (name == ".") name.clear();
  return name;
}

// Copies the current entry's data into a new file. The caller owns unpacked and passes the same
// counter for every entry, so the size limit covers the archive as a whole and not each file.
Status writeEntryData(const ArchiveLibrary& lib, archive* reader, const std::filesystem::path& file,
                      std::uint64_t& unpacked, const BundleArchiveLimits& limits,
                      const std::string& where) {
  // O_EXCL makes the open fail when the name exists already, which is how a name given twice is
  // found without keeping a list of names. It also means nothing unpacked earlier is ever
  // overwritten.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return Error{where + ": the name is given twice"};
    return Error{where + ": cannot be written: " + std::strerror(errno)};
  }
  Status status;
  // Testing status here matters for the write loop below: its break leaves only the inner loop,
  // and the failed status then ends this one.
  while (status) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int code = lib.read_data_block(reader, &block, &size, &offset);
    if (code == ARCHIVE_EOF) break;
    // A warning from libarchive counts as a failure too, since anything but ARCHIVE_OK stops the
    // entry.
    if (code != ARCHIVE_OK) {
      status = Error{where + ": " + archiveError(lib, reader)};
      break;
    }
    // Counted before the block is written, so the block that crosses the limit never reaches the
    // disk. A total equal to the limit still passes.
    unpacked += size;
    if (unpacked > limits.maxUnpackedBytes) {
      status = Error{where + ": the bundle unpacks to more than " +
                     std::to_string(limits.maxUnpackedBytes) + " bytes"};
      break;
    }
    // Sparse entries are refused by offset: the data must come in order, without holes.
    if (::lseek(fd, 0, SEEK_CUR) != offset) {
      status = Error{where + ": sparse entries are not supported"};
      break;
    }
    const char* bytes = static_cast<const char*>(block);
    while (size > 0) {
      // One write may take only part of the block: if 4096 of 10000 bytes go out, the loop comes
      // round again for the other 5904.
      const ssize_t written = ::write(fd, bytes, size);
      if (written < 0) {
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (errno == EINTR) continue;
        status = Error{where + ": cannot be written: " + std::strerror(errno)};
        break;
      }
      bytes += written;
      size -= static_cast<size_t>(written);
    }
  }
  // The file is closed on every path, but a failing close is reported only when nothing went wrong
  // earlier, so the first error is the one kept.
  if (::close(fd) != 0 && status) status = Error{where + ": cannot be written"};
  return status;
}

// Runs until libarchive reports the end of the archive, which is the only successful way out. What
// was written before a failure stays in folder; extractBundleArchive removes it.
Status extractInto(const ArchiveLibrary& lib, archive* reader, const std::filesystem::path& folder,
                   std::string_view archiveName, const BundleArchiveLimits& limits) {
  std::uint64_t entries = 0;
  std::uint64_t unpacked = 0;
  while (true) {
    archive_entry* entry = nullptr;
    const int code = lib.read_next_header(reader, &entry);
    if (code == ARCHIVE_EOF) return {};
    if (code != ARCHIVE_OK)
      return Error{std::string(archiveName) +
                   ": not a readable bundle archive: " + archiveError(lib, reader)};
    // Folders count as well as files, even the archive's own top folder. With the default limit,
    // entry 100,000 is accepted and entry 100,001 is refused.
    if (++entries > limits.maxEntries)
      return Error{std::string(archiveName) + ": more than " + std::to_string(limits.maxEntries) +
                   " entries"};
    const char* raw = lib.entry_pathname(entry);
    const std::string given = raw != nullptr ? raw : "";
    const std::string where = std::string(archiveName) + ": entry \"" + given + "\"";
    // This has to come before the join below: appending an absolute path to a
    // std::filesystem::path replaces the left side, so the target would no longer lie under
    // folder.
    if (given.starts_with('/')) return Error{where + ": absolute names are refused"};
    const std::string name = normalisedName(given);
    const mode_t type = lib.entry_filetype(entry);
    // A hard link has no file type of its own, so it is recognised by its link target and not by
    // type.
    if (lib.entry_hardlink(entry) != nullptr) return Error{where + ": links are refused"};
    if (type == AE_IFLNK) return Error{where + ": links are refused"};
    if (type != AE_IFREG && type != AE_IFDIR)
      return Error{where + ": only files and folders may be in a bundle"};
    if (name.empty() && type == AE_IFDIR) continue;  // the archive's own top folder
    // Checks the normalised name, the same text that is joined to folder, so what is checked is
    // what is used.
    if (Status text = checkStoryPathText(name); !text) return Error{where + ": " + text.message()};
    const std::filesystem::path target = folder / name;
    std::error_code ec;
    if (type == AE_IFDIR) {
      // A folder that exists already is no error here, so a folder entry may be repeated or may
      // follow files inside it.
      std::filesystem::create_directories(target, ec);
      if (ec) return Error{where + ": cannot be made: " + ec.message()};
      continue;
    }
    // An archive may list a file before its folder, or leave the folder out, so the parents are
    // made for each file.
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) return Error{where + ": cannot be made: " + ec.message()};
    if (Status written = writeEntryData(lib, reader, target, unpacked, limits, where); !written)
      return written;
  }
}

}  // namespace

Status extractBundleArchive(std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& folder, std::string_view archiveName,
                            const BundleArchiveLimits& limits) {
  const Result<ArchiveLibrary>& loaded = archiveLibrary();
  if (!loaded) return Error{std::string(archiveName) + ": " + loaded.error().message};
  const ArchiveLibrary& lib = loaded.value();
  std::error_code ec;
  // For an existing folder create_directories returns false and leaves ec clear, hence the two
  // messages. Returning here also keeps the clean-up at the end from deleting a folder this call
  // did not make.
  if (!std::filesystem::create_directories(folder, ec))
    return Error{std::string(archiveName) + ": cannot unpack into " + folder.string() + ": " +
                 (ec ? ec.message() : "it exists already")};
  ReadArchive reader(lib);
  Status status;
  // The null test comes first, so no later call in the chain gets a null handle.
  if (reader.handle == nullptr || lib.read_support_filter_gzip(reader.handle) != ARCHIVE_OK ||
      lib.read_support_format_tar(reader.handle) != ARCHIVE_OK ||
      lib.read_open_memory(reader.handle, bytes.data(), bytes.size()) != ARCHIVE_OK) {
    status =
        Error{std::string(archiveName) + ": not a readable bundle archive: " +
              (reader.handle ? archiveError(lib, reader.handle) : "libarchive could not start")};
  } else {
    status = extractInto(lib, reader.handle, folder, archiveName, limits);
  }
  // The result of the removal is ignored, so the caller gets the reason the unpacking failed.
  if (!status) std::filesystem::remove_all(folder, ec);
  return status;
}

// Names are gathered and checked before the archive is opened, so a refused source folder leaves
// archiveFile untouched.
Status packBundleArchive(const std::filesystem::path& sourceFolder,
                         const std::filesystem::path& archiveFile) {
  const Result<ArchiveLibrary>& loaded = archiveLibrary();
  if (!loaded) return Error{archiveFile.string() + ": " + loaded.error().message};
  const ArchiveLibrary& lib = loaded.value();
  std::error_code ec;
  std::vector<std::string> names;
  // The iterator does not descend into linked folders. A reading error ends the loop and is
  // reported after it.
  for (auto it = std::filesystem::recursive_directory_iterator(sourceFolder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Looks at the link itself and not at what it points to, so a link to a regular file is still
    // refused.
    const auto status = std::filesystem::symlink_status(it->path(), ec);
    const std::string name = it->path().lexically_relative(sourceFolder).generic_string();
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status))
      return Error{(sourceFolder / name).string() + ": only files and folders may go in a bundle"};
    // The same check is made when unpacking, so names refused there are not packed here.
    if (Status text = checkStoryPathText(name); !text)
      return Error{(sourceFolder / name).string() + ": " + text.message()};
    names.push_back(name);
  }
  if (ec) return Error{sourceFolder.string() + ": cannot be read: " + ec.message()};
  // Directory order is unspecified and would change the bytes. Sorting also puts a folder before
  // its contents, as "scenes" comes before "scenes/a.json".
  std::sort(names.begin(), names.end());

  WriteArchive writer(lib);
  if (writer.handle == nullptr || lib.write_add_filter_gzip(writer.handle) != ARCHIVE_OK ||
      lib.write_set_format_pax_restricted(writer.handle) != ARCHIVE_OK)
    return Error{archiveFile.string() + ": libarchive could not start"};
  // No time stamp in the gzip header either, so packing is repeatable.
  lib.write_set_filter_option(writer.handle, "gzip", "timestamp", nullptr);
  if (lib.write_open_filename(writer.handle, archiveFile.c_str()) != ARCHIVE_OK)
    return Error{archiveFile.string() + ": cannot be written: " + archiveError(lib, writer.handle)};
  for (const std::string& name : names) {
    const std::filesystem::path source = sourceFolder / name;
    const bool folder = std::filesystem::is_directory(std::filesystem::symlink_status(source, ec));
    // The header goes out before the data and carries the size, so a file is read whole first. For
    // a folder this stays empty and gives size 0.
    std::string content;
    if (!folder) {
      std::ifstream in(source, std::ios::binary);
      content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in && !in.eof()) return Error{source.string() + ": cannot be read"};
    }
    EntryHandle entry(lib);
    lib.entry_set_pathname(entry.handle, name.c_str());
    lib.entry_set_filetype(entry.handle, folder ? AE_IFDIR : AE_IFREG);
    // Fixed permissions keep the modes of the source files out of the archive's bytes.
    lib.entry_set_perm(entry.handle, folder ? 0755 : 0644);
    lib.entry_set_size(entry.handle, static_cast<la_int64_t>(content.size()));
    lib.entry_set_mtime(entry.handle, 0, 0);
    if (lib.write_header(writer.handle, entry.handle) != ARCHIVE_OK ||
        (!content.empty() && lib.write_data(writer.handle, content.data(), content.size()) < 0))
      return Error{archiveFile.string() +
                   ": cannot be written: " + archiveError(lib, writer.handle)};
  }
  // Closing writes out what is still buffered and can fail. It is called here because the
  // destructor drops the result of write_free.
  if (lib.write_close(writer.handle) != ARCHIVE_OK)
    return Error{archiveFile.string() + ": cannot be written: " + archiveError(lib, writer.handle)};
  return {};
}

}  // namespace engine
