#include "engine/audio/ogg_pages.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kPageHeaderBytes = 27;

std::uint32_t readU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, start 0.
const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

// The checksum field (bytes 22..25) counts as zero.
std::uint32_t pageCrc(const std::uint8_t* page, std::size_t size) {
  const auto& table = crcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
  }
  return crc;
}

std::string validateCommentPacket(const std::vector<std::uint8_t>& packet) {
  if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) {
    return "not a Vorbis comment header";
  }
  std::size_t at = 7;
  auto take = [&](std::uint64_t count) {
    if (count > packet.size() - at) return false;
    at += static_cast<std::size_t>(count);
    return true;
  };
  auto readLength = [&](std::uint64_t& value) {
    if (packet.size() - at < 4) return false;
    value = readU32(packet.data() + at);
    at += 4;
    return true;
  };
  std::uint64_t vendorLength = 0;
  if (!readLength(vendorLength) || !take(vendorLength)) return "vendor string overruns the header";
  std::uint64_t comments = 0;
  if (!readLength(comments) || comments > (packet.size() - at) / 4) {
    return "comment count overruns the header";
  }
  for (std::uint64_t i = 0; i < comments; ++i) {
    std::uint64_t length = 0;
    if (!readLength(length) || !take(length)) return "a comment overruns the header";
  }
  return "";
}

// Packet `index` (0 is the first) of the first stream in the pages, whole; false when the
// pages end before it does.
bool firstStreamPacket(std::span<const std::uint8_t> intactPages, int index,
                       std::vector<std::uint8_t>& packet) {
  packet.clear();
  int packetIndex = 0;
  bool haveSerial = false;
  std::uint32_t serial = 0;
  std::size_t offset = 0;
  while (intactPages.size() - offset >= kPageHeaderBytes) {
    const std::uint8_t* page = intactPages.data() + offset;
    const std::size_t segments = page[26];
    const std::uint32_t pageSerial = readU32(page + 14);
    if (!haveSerial) {
      serial = pageSerial;
      haveSerial = true;
    }
    std::size_t data = offset + kPageHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i) {
      const std::size_t length = page[kPageHeaderBytes + i];
      if (pageSerial == serial) {
        if (packetIndex == index) {
          packet.insert(packet.end(), intactPages.begin() + static_cast<std::ptrdiff_t>(data),
                        intactPages.begin() + static_cast<std::ptrdiff_t>(data + length));
        }
        if (length < 255) {
          if (packetIndex == index) return true;
          ++packetIndex;
        }
      }
      data += length;
    }
    offset = data;
  }
  return false;
}

// Vorbis packs its setup header least significant bit first.
class BitReader {
 public:
  explicit BitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // False once the packet has run out; the value is then 0.
  bool read(int bits, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < bits; ++i) {
      if (bit_ >= bytes_.size() * 8) return false;
      value |= static_cast<std::uint32_t>((bytes_[bit_ / 8] >> (bit_ % 8)) & 1u) << i;
      ++bit_;
    }
    return true;
  }
  bool skip(std::uint64_t bits) {
    if (bits > bytes_.size() * 8 - bit_) return false;
    bit_ += static_cast<std::size_t>(bits);
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t bit_ = 0;
};

int bitsFor(std::uint32_t value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

// Whether base^exponent <= limit, without overflow.
bool powerAtMost(std::uint64_t base, std::uint32_t exponent, std::uint64_t limit) {
  if (exponent == 0) return 1 <= limit;
  if (base <= 1) return base <= limit;  // 0 and 1 stay what they are
  std::uint64_t power = 1;
  for (std::uint32_t i = 0; i < exponent; ++i) {
    if (power > limit / base) return false;
    power *= base;
  }
  return true;
}

// The decoder finds a lookup type 1 codebook's value count with float powers that it turns
// into int: (r + 1)^dimensions for its first guess r. Past INT_MAX that conversion is
// undefined, so such a codebook (with far more dimensions than any encoder writes) is
// refused first. The guess is worked out exactly as the decoder does.
bool lookup1OverflowsDecoder(std::uint32_t entries, std::uint32_t dimensions) {
  if (dimensions == 0) return false;  // refused by the decoder itself unless entries is 0
  constexpr double kIntLimit = 2147483648.0;
  const float logEntries = static_cast<float>(std::log(static_cast<float>(entries)));
  const double guess =
      std::floor(std::exp(static_cast<double>(logEntries / static_cast<float>(dimensions))));
  if (!(guess < kIntLimit)) return true;
  const double r = guess;
  return !(std::floor(std::pow(static_cast<double>(static_cast<float>(r) + 1), dimensions)) <
           kIntLimit) ||
         !(std::floor(std::pow(static_cast<double>(static_cast<float>(r)), dimensions)) <
           kIntLimit);
}

// Walks the codebooks of a setup header. Only what would make the decoder misbehave is an
// error here; anything else malformed is left for the decoder to refuse.
std::string validateSetupCodebooks(const std::vector<std::uint8_t>& packet) {
  if (packet.size() < 7 || packet[0] != 5 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0)
    return "";
  const std::vector<std::uint8_t> body(packet.begin() + 7, packet.end());
  BitReader bits(body);
  std::uint32_t count = 0;
  if (!bits.read(8, count)) return "";
  for (std::uint32_t book = 0; book <= count; ++book) {
    std::uint32_t sync = 0, dimensions = 0, entries = 0, ordered = 0;
    if (!bits.read(24, sync) || sync != 0x564342 || !bits.read(16, dimensions) ||
        !bits.read(24, entries) || !bits.read(1, ordered))
      return "";
    if (ordered != 0) {
      std::uint32_t length = 0, entry = 0;
      if (!bits.read(5, length)) return "";
      while (entry < entries) {
        std::uint32_t run = 0;
        if (!bits.read(bitsFor(entries - entry), run) || run > entries - entry) return "";
        entry += run;
        if (++length > 32) return "";
      }
    } else {
      std::uint32_t sparse = 0;
      if (!bits.read(1, sparse)) return "";
      for (std::uint32_t entry = 0; entry < entries; ++entry) {
        std::uint32_t present = 1;
        if (sparse != 0 && !bits.read(1, present)) return "";
        if (present != 0 && !bits.skip(5)) return "";
      }
    }
    std::uint32_t lookup = 0, valueBits = 0;
    if (!bits.read(4, lookup) || lookup > 2) return "";
    if (lookup == 0) continue;
    if (!bits.skip(64) || !bits.read(4, valueBits) || !bits.skip(1)) return "";
    std::uint64_t values = 0;
    if (lookup == 1) {
      if (lookup1OverflowsDecoder(entries, dimensions)) {
        return "codebook " + std::to_string(book) + " has " + std::to_string(dimensions) +
               " dimensions, too many to decode";
      }
      // The greatest r with r^dimensions <= entries.
      std::uint64_t r = static_cast<std::uint64_t>(
          std::floor(std::pow(static_cast<double>(entries), 1.0 / dimensions)));
      while (powerAtMost(r + 1, dimensions, entries)) ++r;
      while (r > 0 && !powerAtMost(r, dimensions, entries)) --r;
      values = r;
    } else {
      values = static_cast<std::uint64_t>(entries) * dimensions;
    }
    if (!bits.skip(values * (valueBits + 1))) return "";
  }
  return "";
}

}  // namespace

std::uint32_t oggPageChecksum(std::span<const std::uint8_t> page) {
  return pageCrc(page.data(), page.size());
}

OggPageScan scanOggPages(std::span<const std::uint8_t> bytes) {
  OggPageScan scan;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    const std::uint8_t* page = bytes.data() + offset;
    const std::size_t left = bytes.size() - offset;
    const std::string at = " at byte " + std::to_string(offset);
    if (left < kPageHeaderBytes || std::memcmp(page, "OggS", 4) != 0) {
      scan.stopReason = (left < kPageHeaderBytes ? "cut-off page header" : "no Ogg page") + at;
      return scan;
    }
    if (page[4] != 0) {
      scan.stopReason = "unknown Ogg page version" + at;
      return scan;
    }
    const std::size_t segments = page[26];
    if (left < kPageHeaderBytes + segments) {
      scan.stopReason = "cut-off page header" + at;
      return scan;
    }
    std::size_t size = kPageHeaderBytes + segments;
    for (std::size_t i = 0; i < segments; ++i) size += page[kPageHeaderBytes + i];
    if (size > left) {
      scan.stopReason = "cut-off page" + at;
      return scan;
    }
    if (pageCrc(page, size) != readU32(page + 22)) {
      scan.stopReason = "damaged page (checksum mismatch)" + at;
      return scan;
    }
    offset += size;
    scan.intactBytes = offset;
  }
  return scan;
}

std::string checkVorbisCommentHeader(std::span<const std::uint8_t> intactPages) {
  std::vector<std::uint8_t> packet;
  if (!firstStreamPacket(intactPages, 1, packet)) return "comment header missing or incomplete";
  return validateCommentPacket(packet);
}

std::string checkVorbisSetupHeader(std::span<const std::uint8_t> intactPages) {
  std::vector<std::uint8_t> packet;
  // A setup header cut off by damage is the decoder's to refuse: nothing of it is read here.
  if (!firstStreamPacket(intactPages, 2, packet)) return "";
  return validateSetupCodebooks(packet);
}

}  // namespace engine
