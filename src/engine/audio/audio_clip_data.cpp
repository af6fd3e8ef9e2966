/*
 * Keeps what follows the last slash of either kind, then cuts at the last dot unless it comes
 * first, so "a\b/c.tar.ogg" gives "c.tar".
 */
#include "engine/audio/audio_clip_data.h"

namespace engine {

std::string clipNameFromPath(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = fileName.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) fileName = fileName.substr(0, dot);
  return std::string(fileName);
}

}  // namespace engine
