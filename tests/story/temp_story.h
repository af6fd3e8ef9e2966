#pragma once

// A story folder written into a fresh temporary directory, removed again when the object
// goes. Directory names hold the process id and a counter, so tests running in parallel
// processes never share one.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

namespace story_test {

class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("lorekit-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes `text` to the file at `relative`, making the folders on the way.
  std::filesystem::path write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
  }

  void write(const std::map<std::string, std::string>& files) const {
    for (const auto& [relative, text] : files) write(relative, text);
  }

  // Makes `relative` a symbolic link to `target`.
  void link(const std::string& relative, const std::filesystem::path& target) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
  }

  // Makes `relative` an empty folder, a FIFO, or a sparse file of `size` bytes (cheap at any
  // size), in place of whatever was there.
  std::filesystem::path folder(const std::string& relative) const {
    const auto file = replace(relative);
    std::filesystem::create_directory(file);
    return file;
  }
  std::filesystem::path fifo(const std::string& relative) const {
    const auto file = replace(relative);
    if (::mkfifo(file.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + file.string());
    return file;
  }
  std::filesystem::path sparse(const std::string& relative, std::uintmax_t size) const {
    const auto file = replace(relative);
    std::ofstream(file, std::ios::binary).flush();
    std::filesystem::resize_file(file, size);
    return file;
  }

 private:
  std::filesystem::path replace(const std::string& relative) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::remove_all(file);
    return file;
  }

  std::filesystem::path path_;
};

// Copies a story folder of the source tree into `destination`.
inline void copyStory(const std::filesystem::path& source,
                      const std::filesystem::path& destination) {
  std::filesystem::copy(
      source, destination,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace story_test
