/*
 * Finds a font on disk by trying fixed pairs of folder and file name in order. Each pair goes
 * through findFontFile(), which looks directly in the folder before walking the tree below it.
 */
#include "engine/sdl/system_font.h"

#include <array>
#include <system_error>

namespace engine {

std::optional<std::filesystem::path> findFontFile(std::span<const std::filesystem::path> roots,
                                                  std::string_view fileName) {
  namespace fs = std::filesystem;
  for (const fs::path& root : roots) {
    std::error_code error;
    if (fs::is_regular_file(root / fileName, error)) return root / fileName;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    // The error tested here comes from opening the root or from the last increment, which
    // overwrites what is_regular_file() left. A failed walk ends this root only, and the next one
    // is still searched.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      if (it->path().filename() == fileName && it->is_regular_file(error)) return it->path();
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> findSystemFont() {
  struct Candidate {
    const char* root;
    const char* fileName;
  };
  // The usual Debian place first, so the common case costs no directory walk.
  static constexpr std::array<Candidate, 4> kCandidates{{
      {"/usr/share/fonts/truetype/dejavu", "DejaVuSans.ttf"},
      {"/usr/share/fonts", "DejaVuSans.ttf"},
      {"/system/fonts", "Roboto-Regular.ttf"},
      {"/system/fonts", "DroidSans.ttf"},
  }};
  for (const Candidate& candidate : kCandidates) {
    const std::filesystem::path root = candidate.root;
    // A span of one root keeps each file name tied to its own folder.
    if (auto found = findFontFile({&root, 1}, candidate.fileName)) return found;
  }
  return std::nullopt;
}

}  // namespace engine
