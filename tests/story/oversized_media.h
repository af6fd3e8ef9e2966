#pragma once

// Small files whose headers ask for too much: a picture of more pixels than a page may hold, a
// sound at a rate the mixer would stretch it from for gigabytes. Each must be refused on its
// header, before anything is decoded.

#include <cstdint>
#include <string>

namespace story_test {

inline void putBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PNG signature and IHDR chunk claiming width x height RGBA pixels, and no pixels at all.
inline std::string pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  putBigEndian32(png, 13);
  png += "IHDR";
  putBigEndian32(png, width);
  putBigEndian32(png, height);
  png += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  putBigEndian32(png, 0);                         // the CRC, which the header read ignores
  return png;
}

// A mono 16-bit PCM WAV at `rate` holding `frames` silent frames.
inline std::string wavAt(std::uint32_t rate, std::uint32_t frames = 16) {
  std::string wav = "RIFF";
  putLittleEndian(wav, 36 + frames * 2, 4);
  wav += "WAVEfmt ";
  putLittleEndian(wav, 16, 4);
  putLittleEndian(wav, 1, 2);  // PCM
  putLittleEndian(wav, 1, 2);  // mono
  putLittleEndian(wav, rate, 4);
  putLittleEndian(wav, rate * 2, 4);
  putLittleEndian(wav, 2, 2);
  putLittleEndian(wav, 16, 2);
  wav += "data";
  putLittleEndian(wav, frames * 2, 4);
  wav += std::string(frames * 2, '\0');
  return wav;
}

}  // namespace story_test
