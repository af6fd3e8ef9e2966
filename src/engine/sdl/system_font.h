#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The first file called `fileName` found under any of `roots` (searched in order, each one
// depth first); none when no root holds one. Unreadable folders are skipped.
std::optional<std::filesystem::path> findFontFile(std::span<const std::filesystem::path> roots,
                                                  std::string_view fileName);

// The font the SDL side draws UI text with: DejaVu Sans from the system's fonts (Debian:
// fonts-dejavu-core) under /usr/share/fonts, else Android's Roboto or Droid Sans.
std::optional<std::filesystem::path> findSystemFont();

}  // namespace engine
