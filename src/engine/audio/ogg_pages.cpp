#include "engine/audio/ogg_pages.h"

#include <array>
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
        if (packetIndex == 1) {
          packet.insert(packet.end(), intactPages.begin() + static_cast<std::ptrdiff_t>(data),
                        intactPages.begin() + static_cast<std::ptrdiff_t>(data + length));
        }
        if (length < 255) {
          if (packetIndex == 1) return validateCommentPacket(packet);
          ++packetIndex;
        }
      }
      data += length;
    }
    offset = data;
  }
  return "comment header missing or incomplete";
}

}  // namespace engine
