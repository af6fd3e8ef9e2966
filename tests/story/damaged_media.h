#pragma once

// Picture and sound files whose headers are sound and whose bodies are not: they pass the
// check made when a story opens and fail only when decoded.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/png_file.h"

namespace story_test {

// A width x height PNG of one colour.
inline std::string solidPng(int width, int height, std::array<std::uint8_t, 4> colour) {
  engine::Screenshot picture{width, height, {}};
  for (int i = 0; i < width * height; ++i)
    picture.rgba.insert(picture.rgba.end(), colour.begin(), colour.end());
  return engine::encodePng(picture).value();
}

// A PNG whose signature and size are right and whose pixel data is no zlib stream.
inline std::string pngWithBrokenBody() {
  std::string png = solidPng(4, 4, {255, 0, 0, 255});
  // Signature (8 bytes), the IHDR chunk (25), the IDAT chunk's length and type (8): then
  // the compressed pixels, whose two-byte zlib header is spoiled here.
  png[41] = '\xff';
  png[42] = '\xff';
  return png;
}

// An Ogg Vorbis file whose pages and headers are intact and whose first audio page is not.
inline std::string oggWithBrokenBody() {
  std::ifstream in(
      std::filesystem::path(LOREKIT_SOURCE_DIR) / "tests/data/audio/tone_mono_22050.ogg",
      std::ios::binary);
  std::string ogg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Pages 0 and 1 hold the three Vorbis headers; spoil the middle of the page after them.
  std::size_t page = 0;
  for (int skipped = 0; skipped < 2; ++skipped) page = ogg.find("OggS", page + 4);
  const std::size_t next = ogg.find("OggS", page + 4);
  ogg[(page + (next == std::string::npos ? ogg.size() : next)) / 2] ^= '\x5a';
  return ogg;
}

}  // namespace story_test
