/*
 * Reads RIFF/WAVE bytes in two stages. A walk over the chunks finds the encoding and the audio
 * bytes and settles every error; a second pass, used only for decoding, turns each stored sample
 * into a float. Probing stops after the first stage, so both entry points refuse the same files
 * with the same messages. The checks made while walking are what the conversion relies on: a
 * nonzero frame stride, a known sample width and a bounded length.
 */
#include "engine/audio/wav_decoder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/sound_limits.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint16_t readU16(const std::uint8_t* p) {
  // Assembling from single bytes works at any alignment and on any host byte order: 34 12 reads as
  // 0x1234.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readU32(const std::uint8_t* p) {
  // Each byte is widened before its shift, so a top byte of 0x80 or more never lands in the sign
  // bit of an int.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool hasId(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

// Chunk ids come from untrusted bytes; keep the message printable.
std::string printableId(const std::uint8_t* p) {
  std::string id(4, '?');
  for (int i = 0; i < 4; ++i) {
    if (p[i] >= 0x20 && p[i] < 0x7F) id[i] = static_cast<char>(p[i]);
  }
  return id;
}

enum class SampleKind { Int, Float };

struct WavFormat {
  SampleKind kind = SampleKind::Int;
  int channels = 0;
  std::uint32_t sampleRate = 0;
  int bitsPerSample = 0;
  std::size_t blockAlign = 0;
};

// Exactly one side is filled: `format` has a value only when `error` is empty.
struct FormatOrError {
  std::optional<WavFormat> format;
  std::string error;
};

// `body` must have `size` readable bytes. A returned format has 1 or 2 channels, a rate within the
// limits and a sample width that decodeSample handles.
FormatOrError parseFormat(const std::uint8_t* body, std::size_t size) {
  if (size < 16) {
    return {{}, "'fmt ' chunk is " + std::to_string(size) + " bytes, needs at least 16"};
  }
  WavFormat format;
  std::uint16_t tag = readU16(body);
  const std::uint16_t channels = readU16(body + 2);
  format.sampleRate = readU32(body + 4);
  format.blockAlign = readU16(body + 12);
  format.bitsPerSample = readU16(body + 14);
  if (tag == kFormatExtensible) {
    // The sub-format GUID takes bytes 24 to 39 of the body, hence the minimum of 40.
    if (size < 40) return {{}, "extensible 'fmt ' chunk is too short to name its encoding"};
    tag = readU16(body + 24);  // first two bytes of the sub-format GUID
  }
  if (tag == kFormatPcm) {
    format.kind = SampleKind::Int;
    const int bits = format.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
      return {{}, std::to_string(bits) + "-bit PCM is not supported (only 8, 16, 24 and 32)"};
    }
  } else if (tag == kFormatFloat) {
    format.kind = SampleKind::Float;
    if (format.bitsPerSample != 32 && format.bitsPerSample != 64) {
      return {{},
              std::to_string(format.bitsPerSample) +
                  "-bit float samples are not supported (only 32 and 64)"};
    }
  } else {
    return {{},
            "unsupported encoding (format tag " + std::to_string(tag) +
                "); only PCM and IEEE float are supported"};
  }
  if (channels == 0) return {{}, "declares 0 channels"};
  if (channels > 2) {
    return {{},
            "has " + std::to_string(channels) + " channels; only mono and stereo are supported"};
  }
  format.channels = channels;
  if (std::string problem = sampleRateProblem(format.sampleRate); !problem.empty())
    return {{}, std::move(problem)};
  const std::size_t frameBytes = static_cast<std::size_t>(format.bitsPerSample / 8) * channels;
  // A larger block align is accepted as padding after each frame: 24-bit stereo needs 6 bytes and
  // may be stored in 8. Since a frame takes at least one byte, passing this test also makes
  // blockAlign nonzero, and later code divides by it.
  if (format.blockAlign < frameBytes) {
    return {{},
            "block align of " + std::to_string(format.blockAlign) +
                " bytes is smaller than one frame (" + std::to_string(frameBytes) + " bytes)"};
  }
  return {format, {}};
}

// A sample that is not finite, or (64-bit) beyond what a float holds, would reach the mix as
// infinity or NaN; it decodes as 0.
float sanitize(double value) {
  // The range test has to come before the cast, because converting a double outside the float
  // range is undefined.
  const bool fits = std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
  return fits ? static_cast<float>(value) : 0.0f;
}

// Reads bitsPerSample / 8 bytes at `p`. Integers are divided by half their range, so the lowest
// value maps to exactly -1.
float decodeSample(const std::uint8_t* p, const WavFormat& format) {
  if (format.kind == SampleKind::Float) {
    if (format.bitsPerSample == 32) {
      const std::uint32_t bits = readU32(p);
      float value;
      std::memcpy(&value, &bits, sizeof value);
      return sanitize(value);
    }
    const std::uint64_t bits = readU32(p) | (static_cast<std::uint64_t>(readU32(p + 4)) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return sanitize(value);
  }
  switch (format.bitsPerSample) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // 0.9921875.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<std::int16_t>(readU16(p)) / 32768.0f;
    case 24: {
      const std::uint32_t raw = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
      // Shifting up by 8 puts bit 23 in the sign bit, and shifting back down copies it into the
      // top byte: FF FF FF becomes 0xFFFFFF00, then -1.
      return (static_cast<std::int32_t>(raw << 8) >> 8) / 8388608.0f;
    }
    default:
      // parseFormat leaves only 32 bits for this case. The division is done in double, which holds
      // every 32-bit integer, so rounding happens once, in the cast.
      return static_cast<float>(static_cast<std::int32_t>(readU32(p)) / 2147483648.0);
  }
}

// Where a WAV file's audio lies and how it is encoded, or what is wrong with the file.
struct WavLayout {
  std::optional<WavFormat> format;
  // Points into the caller's bytes, which must outlive the layout.
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::string warning;
  std::string error;
};

// Walks the chunks once, noting the first 'fmt ' and the first 'data' in either order; later ones
// are skipped. Callers must test `error` first, since a failed layout may still have its other
// fields set.
WavLayout readWavLayout(std::span<const std::uint8_t> bytes, const std::string& prefix) {
  WavLayout layout;
  auto fail = [&](const std::string& what) {
    layout.error = prefix + what;
    return layout;
  };
  const std::uint8_t* base = bytes.data();
  const std::size_t size = bytes.size();
  if (size < 12) return fail("too short to be a WAV file (" + std::to_string(size) + " bytes)");
  if (!hasId(base, "RIFF") || !hasId(base + 8, "WAVE")) return fail("not a RIFF/WAVE file");

  // The RIFF size field is often wrong in the wild (streamed writers leave 0 or ~0), so the
  // real end of the bytes bounds the walk instead.
  std::size_t offset = 12;
  // `offset` stays below `size`, so the subtraction cannot wrap. Fewer than 8 leftover bytes
  // cannot hold a chunk header and are ignored.
  while (size - offset >= 8) {
    const std::uint8_t* header = base + offset;
    const std::uint64_t declared = readU32(header + 4);
    const std::size_t bodyOffset = offset + 8;
    const std::size_t available = size - bodyOffset;
    if (hasId(header, "data")) {
      if (layout.data == nullptr) {
        layout.data = base + bodyOffset;
        layout.dataSize = declared < available ? static_cast<std::size_t>(declared) : available;
        // Streaming writers leave ~0 as the size until they finish; only a real size that
        // the file falls short of means lost audio.
        if (declared > available && declared != 0xFFFFFFFF) {
          layout.warning = prefix + "data chunk is cut short; kept " + std::to_string(available) +
                           " of " + std::to_string(declared) + " bytes";
        }
      }
    } else if (declared > available) {
      if (layout.format && layout.data != nullptr) {
        layout.warning =
            prefix + "ignored a damaged chunk after the audio, at byte " + std::to_string(offset);
        break;
      }
      return fail("chunk '" + printableId(header) + "' at byte " + std::to_string(offset) +
                  " claims " + std::to_string(declared) + " bytes but only " +
                  std::to_string(available) + " remain");
    } else if (hasId(header, "fmt ") && !layout.format) {
      // The branch above has already ruled out a declared size beyond the remaining bytes, so
      // parseFormat stays inside the file.
      FormatOrError parsed = parseFormat(base + bodyOffset, static_cast<std::size_t>(declared));
      if (!parsed.format) return fail(parsed.error);
      layout.format = parsed.format;
    }
    // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body
    // advances by 6. The 64-bit sum cannot wrap even for a size of 0xFFFFFFFF, and a cut-short
    // data chunk ends the walk here.
    const std::uint64_t next = bodyOffset + declared + (declared & 1);
    if (next >= size) break;
    offset = static_cast<std::size_t>(next);
  }
  if (!layout.format) return fail("no 'fmt ' chunk");
  if (layout.data == nullptr) return fail("no 'data' chunk");
  // Checked only after the walk, because 'data' may come before the 'fmt ' that gives its stride
  // and rate. It also bounds the sample buffer that decodeWav allocates.
  if (std::string problem = soundLengthProblem(layout.dataSize / layout.format->blockAlign,
                                               static_cast<int>(layout.format->sampleRate));
      !problem.empty())
    return fail(problem);
  return layout;
}

std::string messagePrefix(std::string_view nameHint) {
  return std::string(nameHint.empty() ? "<audio data>" : nameHint) + ": ";
}

}  // namespace

AudioHeader probeWav(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  const WavLayout layout = readWavLayout(bytes, messagePrefix(nameHint));
  if (!layout.error.empty()) return AudioHeader{0, 0, layout.error};
  return AudioHeader{layout.format->channels, static_cast<int>(layout.format->sampleRate), {}};
}

AudioDecodeResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  WavLayout layout = readWavLayout(bytes, messagePrefix(nameHint));
  if (!layout.error.empty()) return AudioDecodeResult::failure(std::move(layout.error));
  const WavFormat& format = *layout.format;
  // Rounds down, dropping a partial last frame: 10 bytes at a block align of 4 give 2 frames.
  const std::size_t frames = layout.dataSize / format.blockAlign;
  const std::size_t bytesPerSample = static_cast<std::size_t>(format.bitsPerSample / 8);
  AudioClipData clip;
  clip.name = clipNameFromPath(nameHint);
  clip.channels = format.channels;
  clip.sampleRate = static_cast<int>(format.sampleRate);
  clip.samples.resize(frames * static_cast<std::size_t>(format.channels));
  float* out = clip.samples.data();
  for (std::size_t frame = 0; frame < frames; ++frame) {
    // Frames are stepped by blockAlign rather than by the sample bytes, which skips any padding,
    // while the output stays tightly interleaved.
    const std::uint8_t* p = layout.data + frame * format.blockAlign;
    for (int channel = 0; channel < format.channels; ++channel) {
      *out++ = decodeSample(p + channel * bytesPerSample, format);
    }
  }
  return AudioDecodeResult::success(std::move(clip), std::move(layout.warning));
}

}  // namespace engine
