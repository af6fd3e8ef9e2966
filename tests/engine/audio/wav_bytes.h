/*
 * Assembles WAV files in memory from nested parts. The sample helpers and the format helpers
 * produce chunk bodies, chunk() adds the id, size and padding, and riff() joins the chunks behind
 * the file header. Numbers are written low byte first whatever the host's byte order. Values are
 * not checked, so a test can ask for sizes and fields that contradict each other.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// Builds RIFF/WAVE files byte by byte, so tests can make both good and broken ones.
namespace engine::test {

using Bytes = std::vector<std::uint8_t>;

// Takes 32 bits but writes only the low 16, so callers can pass a shifted half without a cast.
inline void putU16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The low half goes first: 0x12345678 becomes 78 56 34 12.
inline void putU32(Bytes& b, std::uint32_t v) {
  putU16(b, v & 0xFFFF);
  putU16(b, v >> 16);
}

// A chunk with its pad byte when the body is odd. `declared` overrides the size field.
inline Bytes chunk(const char* id, const Bytes& body, std::int64_t declared = -1) {
  // Copies exactly four characters, so a shorter id needs its trailing space, as in "fmt ".
  Bytes b(id, id + 4);
  putU32(b, declared < 0 ? static_cast<std::uint32_t>(body.size())
                         : static_cast<std::uint32_t>(declared));
  b.insert(b.end(), body.begin(), body.end());
  // The pad byte is not counted in the size field, so a reader has to skip it by itself.
  if (body.size() % 2 == 1) b.push_back(0);
  return b;
}

inline Bytes riff(std::initializer_list<Bytes> chunks) {
  Bytes body{'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // The size counts "WAVE" and the chunks but not the 8 bytes before them.
  putU32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

inline Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, int blockAlign = -1) {
  // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes per frame; a blockAlign of 0 or more
  // replaces the result.
  const std::uint16_t align = blockAlign < 0 ? static_cast<std::uint16_t>(channels * bits / 8)
                                             : static_cast<std::uint16_t>(blockAlign);
  Bytes b;
  putU16(b, tag);
  putU16(b, channels);
  putU32(b, rate);
  putU32(b, rate * align);
  putU16(b, align);
  putU16(b, bits);
  return b;
}

inline Bytes extensibleFmtBody(std::uint16_t subFormat, std::uint16_t channels, std::uint32_t rate,
                               std::uint16_t bits) {
  Bytes b = fmtBody(0xFFFE, channels, rate, bits);
  // The 22 bytes counted here are 2 + 4 + 2 + 14, all that follows this field, and the whole body
  // comes to 40.
  putU16(b, 22);    // extension size
  putU16(b, bits);  // valid bits
  putU32(b, channels == 2 ? 3 : 4);
  putU16(b, subFormat);
  const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  b.insert(b.end(), guidTail, guidTail + 14);
  return b;
}

inline Bytes pcm16(std::initializer_list<std::int16_t> samples) {
  Bytes b;
  for (std::int16_t s : samples) putU16(b, static_cast<std::uint16_t>(s));
  return b;
}

inline Bytes float32(std::initializer_list<float> samples) {
  Bytes b;
  for (float s : samples) {
    std::uint32_t bits;
    // Copying the bits is the defined way to read a float as an integer, and it keeps NaN and
    // infinity as they are.
    std::memcpy(&bits, &s, 4);
    putU32(b, bits);
  }
  return b;
}

inline Bytes float64(std::initializer_list<double> samples) {
  Bytes b;
  for (double s : samples) {
    std::uint64_t bits;
    std::memcpy(&bits, &s, 8);
    // The low word goes first, so the eight bytes end up in little-endian order.
    putU32(b, static_cast<std::uint32_t>(bits));
    putU32(b, static_cast<std::uint32_t>(bits >> 32));
  }
  return b;
}

}  // namespace engine::test
