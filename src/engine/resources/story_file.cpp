#include "engine/resources/story_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/resources/story_path.h"
#include "engine/resources/story_read_once.h"

namespace engine {
namespace {

// Closes the descriptor when the read ends, however it ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

Error failure(std::string_view name, const std::string& what) {
  return Error{std::string(name) + ": " + what};
}

std::string tooLarge(const StoryFileLimit& limit) {
  return "larger than the limit of " + describeLimit(limit.maxBytes) + " for " +
         std::string(limit.kind);
}

}  // namespace

std::string describeLimit(std::uint64_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

namespace {

Result<std::string> readNow(const std::filesystem::path& file, std::string_view name,
                            const StoryFileLimit& limit) {
  // O_NONBLOCK: opening a FIFO with no writer must not wait for one. O_NOFOLLOW: a link as
  // the last part, made after the path was checked, is not followed.
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ELOOP) return failure(name, "is a link; name the file itself");
    if (error == ENOENT) return failure(name, "cannot be opened (no such file)");
    return failure(name, std::string("cannot be opened (") + std::strerror(error) + ")");
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return failure(name, std::string("cannot be examined (") + std::strerror(errno) + ")");
  if (S_ISDIR(info.st_mode)) return failure(name, "not a regular file (it is a folder)");
  if (!S_ISREG(info.st_mode)) return failure(name, "not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > limit.maxBytes)
    return failure(name, tooLarge(limit));
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  // One byte more than the limit is room enough to see that the file grew past it.
  const std::size_t stopAt = static_cast<std::size_t>(limit.maxBytes) + 1;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() >= stopAt) break;
      // The file is as long as it was said to be unless a small read finds more: growing
      // the buffer to look would double what a held file takes.
      char more[4096];
      const ssize_t got = ::read(fd.get(), more, std::min(sizeof more, stopAt - filled));
      if (got < 0) {
        if (errno == EINTR) continue;
        return failure(name, std::string("cannot be read (") + std::strerror(errno) + ")");
      }
      if (got == 0) break;
      bytes.append(more, static_cast<std::size_t>(got));
      filled += static_cast<std::size_t>(got);
      continue;
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failure(name, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > limit.maxBytes) return failure(name, tooLarge(limit));
  bytes.resize(filled);
  return bytes;
}

}  // namespace

Result<std::string> readLimitedFile(const std::filesystem::path& file, std::string_view name,
                                    const StoryFileLimit& limit) {
  if (limit.readAgainToDecode) return readNow(file, name, limit);
  const std::string maxBytes = std::to_string(limit.maxBytes);
  return readOnce(&StoryReadOnce::fileContents,
                  readOnceKey({file.native(), maxBytes, limit.kind, name}),
                  [&] { return readNow(file, name, limit); });
}

Result<std::string> readStoryFile(const std::filesystem::path& storyRoot,
                                  std::string_view storyPath, const StoryFileLimit& limit) {
  auto file = resolveStoryPath(storyRoot, storyPath);
  if (!file) return failure(storyPath, file.error().message);
  // The resolved path has no links left; one that appears there after the check is not
  // followed by the open.
  return readLimitedFile(file.value(), storyPath, limit);
}

}  // namespace engine
