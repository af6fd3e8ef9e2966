/*
 * Builds WAV files of 32-bit float samples, streamed to disk or whole in memory, with one header
 * builder behind both. On disk, opening writes a provisional header, appending adds samples and
 * counts frames, and closing goes back to overwrite the header with the real sizes. That works
 * because the header has the same length in both forms. The first error sticks until the next
 * open.
 */
#include "engine/audio/wav_writer.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::size_t kHeaderSize = 58;  // RIFF + 'fmt ' (18) + 'fact' (4) + 'data' header
// Leaves room for the header, so the RIFF size, which counts most of it as well as the data, still
// fits in 32 bits.
constexpr std::uint64_t kMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - kHeaderSize;
constexpr std::uint32_t kToEndOfFile = 0xFFFFFFFF;

using Header = std::array<std::uint8_t, kHeaderSize>;

void putU16(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Low half first gives little-endian order on any host: 0x12345678 is stored as 78 56 34 12.
void putU32(std::uint8_t* p, std::uint32_t value) {
  putU16(p, value & 0xFFFF);
  putU16(p + 2, value >> 16);
}

void putFloat(std::uint8_t* p, float value) {
  std::uint32_t bits;
  // Copies the bit pattern, so values beyond 1.0 are stored unchanged.
  std::memcpy(&bits, &value, sizeof bits);
  putU32(p, bits);
}

// `frames` < 0 writes the provisional "to end of file" sizes.
Header makeHeader(int sampleRate, int channels, std::int64_t frames) {
  Header h{};
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * 4;
  const bool known = frames >= 0;
  const std::uint32_t dataBytes = known ? static_cast<std::uint32_t>(frames * blockAlign) : 0;
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size leaves out its own 8-byte chunk header: 100 stereo frames make 800 data bytes
  // and a size of 58 - 8 + 800 = 850.
  putU32(h.data() + 4,
         known ? static_cast<std::uint32_t>(kHeaderSize - 8 + dataBytes) : kToEndOfFile);
  std::memcpy(h.data() + 8, "WAVE", 4);
  std::memcpy(h.data() + 12, "fmt ", 4);
  putU32(h.data() + 16, 18);
  putU16(h.data() + 20, 3);  // IEEE float
  putU16(h.data() + 22, static_cast<std::uint32_t>(channels));
  putU32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
  putU32(h.data() + 28, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  putU16(h.data() + 32, blockAlign);
  putU16(h.data() + 34, 32);
  putU16(h.data() + 36, 0);  // no extension bytes
  std::memcpy(h.data() + 38, "fact", 4);
  putU32(h.data() + 42, 4);
  putU32(h.data() + 46, known ? static_cast<std::uint32_t>(frames) : 0);
  std::memcpy(h.data() + 50, "data", 4);
  putU32(h.data() + 54, known ? dataBytes : kToEndOfFile);
  return h;
}

}  // namespace

WavWriter::~WavWriter() {
  // The result is lost here, so a caller who needs to know that the file was finished must call
  // close() first.
  close();
}

bool WavWriter::fail(std::string message) {
  // Later failures keep the first message, which is nearest the cause. Returning false lets
  // callers write `return fail(...)`.
  if (error_.empty()) error_ = path_ + ": " + std::move(message);
  return false;
}

bool WavWriter::open(const std::filesystem::path& path, int sampleRate, int channels) {
  // Must come before the resets: finishing a previous file uses its rate, channel count and frame
  // count, and may itself record an error.
  close();
  path_ = path.generic_string();
  error_.clear();
  frames_ = 0;
  if (sampleRate <= 0 || channels <= 0 || channels > 8) {
    return fail("cannot write a WAV file with " + std::to_string(channels) + " channels at " +
                std::to_string(sampleRate) + " Hz");
  }
  sampleRate_ = sampleRate;
  channels_ = channels;
  file_ = std::fopen(path_.c_str(), "wb");
  if (file_ == nullptr) return fail(std::string("cannot create (") + std::strerror(errno) + ")");
  const Header header = makeHeader(sampleRate_, channels_, -1);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    return fail(std::string("cannot write the header (") + std::strerror(errno) + ")");
  }
  return true;
}

bool WavWriter::append(const float* interleaved, std::size_t frames) {
  if (file_ == nullptr) return fail("append to a WAV file that is not open");
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels_) * 4;
  // A block that would pass the limit is refused whole, before any of it is written.
  if ((frames_ + frames) * frameBytes > kMaxDataBytes) {
    return fail("WAV size limit of 4 GiB reached; audio dropped");
  }
  std::array<std::uint8_t, 4096> buffer;
  // 1024 floats at a time: 1500 stereo frames are 3000 floats, written as 1024, 1024 and 952.
  const std::size_t floatsPerChunk = buffer.size() / 4;
  std::size_t remaining = frames * static_cast<std::size_t>(channels_);
  while (remaining > 0) {
    const std::size_t count = remaining < floatsPerChunk ? remaining : floatsPerChunk;
    for (std::size_t i = 0; i < count; ++i) putFloat(buffer.data() + 4 * i, interleaved[i]);
    if (std::fwrite(buffer.data(), 4, count, file_) != count) {
      return fail(std::string("write failed (") + std::strerror(errno) + ")");
    }
    interleaved += count;
    remaining -= count;
  }
  // Counted after the whole block has been written, so a block that fails partway is left out of
  // the final sizes.
  frames_ += frames;
  return true;
}

bool WavWriter::close() {
  if (file_ == nullptr) return error_.empty();
  const Header header = makeHeader(sampleRate_, channels_, static_cast<std::int64_t>(frames_));
  bool ok = std::fseek(file_, 0, SEEK_SET) == 0 &&
            std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  // fclose stands first in the condition so that it runs even when rewriting the header failed.
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) return fail(std::string("cannot finish the header (") + std::strerror(errno) + ")");
  // An earlier failed append makes this false even though the header was finished.
  return error_.empty();
}

std::vector<std::uint8_t> encodeWavFloat(std::span<const float> interleaved, int sampleRate,
                                         int channels) {
  // `channels` must not be zero. A trailing partial frame is dropped: 5 floats in stereo give 2
  // frames, and the fifth is not written.
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  const Header header = makeHeader(sampleRate, channels, static_cast<std::int64_t>(frames));
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.resize(kHeaderSize + frames * static_cast<std::size_t>(channels) * 4);
  for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i) {
    putFloat(bytes.data() + kHeaderSize + 4 * i, interleaved[i]);
  }
  return bytes;
}

}  // namespace engine
