#include "engine/audio/vorbis_decoder.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The implementation is compiled once (engine/base/stb_implementations.c): only the
// declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/audio/ogg_pages.h"
#include "engine/audio/sound_limits.h"

namespace engine {
namespace {

constexpr std::size_t kFirstArenaBytes = std::size_t{256} << 10;
constexpr std::size_t kMaxArenaBytes = std::size_t{64} << 20;

const char* vorbisErrorText(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "needs more decoder memory than allowed";
    case VORBIS_feature_not_supported:
      return "uses a feature the decoder lacks (floor type 0)";
    case VORBIS_too_many_channels:
      return "too many channels";
    case VORBIS_unexpected_eof:
      return "the stream ends early";
    case VORBIS_invalid_setup:
      return "invalid setup header";
    case VORBIS_invalid_stream:
      return "invalid stream";
    case VORBIS_missing_capture_pattern:
      return "missing Ogg page marker";
    case VORBIS_invalid_stream_structure_version:
      return "unknown Ogg page version";
    case VORBIS_continued_packet_flag_invalid:
      return "bad continued-packet flag";
    case VORBIS_incorrect_stream_serial_number:
      return "pages of another stream interleaved";
    case VORBIS_invalid_first_page:
      return "invalid first page";
    case VORBIS_bad_packet_type:
      return "not a Vorbis stream";
    case VORBIS_cant_find_last_page:
      return "cannot find the last page";
    case VORBIS_ogg_skeleton_not_supported:
      return "Ogg skeleton streams are not supported";
    default:
      return "undecodable data";
  }
}

// The first packet of an Ogg stream sits right after the 27-byte page header and its
// segment table; peek at it to tell Opus apart from a merely broken Vorbis stream.
bool looksLikeOpus(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 27) return false;
  const std::size_t packet = 27 + static_cast<std::size_t>(bytes[26]);
  return bytes.size() >= packet + 8 && std::memcmp(bytes.data() + packet, "OpusHead", 8) == 0;
}

// A Vorbis decoder opened on a stream's intact pages, its headers read and checked.
struct OpenedVorbis {
  OggPageScan scan;
  // The decoder works inside an arena of ours: its own heap use leaks on some damaged
  // headers, and the arena also bounds what a hostile file can make it take.
  std::vector<char> arena;
  stb_vorbis* vorbis = nullptr;
  stb_vorbis_info info{};

  OpenedVorbis() = default;
  OpenedVorbis(const OpenedVorbis&) = delete;
  OpenedVorbis& operator=(const OpenedVorbis&) = delete;
  ~OpenedVorbis() {
    if (vorbis != nullptr) stb_vorbis_close(vorbis);
  }
};

// Opens `bytes` into `opened`; "" on success, else what is wrong (without the file's name).
std::string openVorbis(std::span<const std::uint8_t> bytes, OpenedVorbis& opened) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return "Ogg file is too large";
  if (looksLikeOpus(bytes)) return "Ogg Opus is not supported; only Ogg Vorbis";
  // The decoder gets only intact pages: it does not check page checksums and can crash on
  // damaged data, while a file cut short or broken later still plays up to the damage.
  opened.scan = scanOggPages(bytes);
  if (opened.scan.intactBytes == 0)
    return "not a readable Ogg stream (" + opened.scan.stopReason + ")";
  const std::span<const std::uint8_t> intact = bytes.first(opened.scan.intactBytes);
  if (const std::string problem = checkVorbisCommentHeader(intact); !problem.empty())
    return "not a readable Ogg Vorbis stream (" + problem + ")";
  if (const std::string problem = checkVorbisSetupHeader(intact); !problem.empty())
    return "not a readable Ogg Vorbis stream (" + problem + ")";

  int error = 0;
  for (std::size_t size = kFirstArenaBytes; size <= kMaxArenaBytes; size *= 2) {
    opened.arena.assign(size, 0);
    const stb_vorbis_alloc alloc{opened.arena.data(), static_cast<int>(opened.arena.size())};
    opened.vorbis =
        stb_vorbis_open_memory(intact.data(), static_cast<int>(intact.size()), &error, &alloc);
    if (opened.vorbis != nullptr || error != VORBIS_outofmem) break;
  }
  if (opened.vorbis == nullptr)
    return std::string("not a readable Ogg Vorbis stream (") + vorbisErrorText(error) + ")";
  opened.info = stb_vorbis_get_info(opened.vorbis);
  if (opened.info.channels < 1 || opened.info.channels > 2)
    return "has " + std::to_string(opened.info.channels) +
           " channels; only mono and stereo are supported";
  if (std::string problem = sampleRateProblem(opened.info.sample_rate); !problem.empty())
    return problem;
  // The last page's granule position; a file that lies about it is stopped while decoding.
  return soundLengthProblem(stb_vorbis_stream_length_in_samples(opened.vorbis),
                            static_cast<int>(opened.info.sample_rate));
}

std::string messagePrefix(std::string_view nameHint) {
  return std::string(nameHint.empty() ? "<audio data>" : nameHint) + ": ";
}

}  // namespace

AudioHeader probeVorbis(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  OpenedVorbis opened;
  if (std::string problem = openVorbis(bytes, opened); !problem.empty())
    return AudioHeader{0, 0, messagePrefix(nameHint) + problem};
  return AudioHeader{opened.info.channels, static_cast<int>(opened.info.sample_rate), {}};
}

AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  const std::string prefix = messagePrefix(nameHint);
  auto fail = [&](const std::string& what) { return AudioDecodeResult::failure(prefix + what); };

  OpenedVorbis opened;
  if (const std::string problem = openVorbis(bytes, opened); !problem.empty()) return fail(problem);
  stb_vorbis* vorbis = opened.vorbis;
  const stb_vorbis_info& info = opened.info;
  const OggPageScan& scan = opened.scan;

  AudioClipData clip;
  clip.name = clipNameFromPath(nameHint);
  clip.channels = info.channels;
  clip.sampleRate = static_cast<int>(info.sample_rate);
  // The declared length comes from the last page's granule position, which a damaged file
  // can inflate; bound the reservation by what the compressed size could plausibly hold.
  const std::size_t declaredFrames = stb_vorbis_stream_length_in_samples(vorbis);
  const std::size_t plausibleFrames = bytes.size() * 64;
  clip.samples.reserve((declaredFrames < plausibleFrames ? declaredFrames : plausibleFrames) *
                       static_cast<std::size_t>(info.channels));

  const std::uint64_t maxSamples = maxSoundFrames(static_cast<int>(info.sample_rate)) *
                                   static_cast<std::uint64_t>(info.channels);
  std::array<float, 4096> buffer;
  for (;;) {
    if (clip.samples.size() > maxSamples)
      return fail(soundLengthProblem(clip.samples.size() / static_cast<std::size_t>(info.channels),
                                     static_cast<int>(info.sample_rate)));
    const int frames = stb_vorbis_get_samples_float_interleaved(
        vorbis, info.channels, buffer.data(), static_cast<int>(buffer.size()));
    if (frames <= 0) break;
    const std::size_t count = static_cast<std::size_t>(frames) * info.channels;
    for (std::size_t i = 0; i < count; ++i) {
      clip.samples.push_back(std::isfinite(buffer[i]) ? buffer[i] : 0.0f);
    }
  }
  const int decodeError = stb_vorbis_get_error(vorbis);
  if (clip.samples.empty() && decodeError != VORBIS__no_error) {
    return fail(std::string("Ogg Vorbis stream holds no decodable audio (") +
                vorbisErrorText(decodeError) + ")");
  }
  std::string warning;
  if (!scan.stopReason.empty()) {
    warning = prefix + "kept the audio before the " + scan.stopReason;
  }
  return AudioDecodeResult::success(std::move(clip), std::move(warning));
}

}  // namespace engine
