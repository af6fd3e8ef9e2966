/*
 * Chooses a decoder or header probe from the first four bytes of a sound. Bytes that match neither
 * format get their error from notASound in both cases, so probing and decoding word it alike. The
 * file overloads first read the file under the sound size limit and then take the same path as
 * bytes in memory.
 */
#include "engine/audio/audio_decoder.h"

#include <cstring>
#include <string>

#include "engine/audio/vorbis_decoder.h"
#include "engine/audio/wav_decoder.h"
#include "engine/resources/story_file.h"

namespace engine {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic) {
  const std::size_t length = std::strlen(magic);
  // The length is compared first, so memcmp does not read past the end of short or empty input.
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

// Why bytes that are neither WAV nor Ogg cannot be decoded.
std::string notASound(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  const std::string name(nameHint.empty() ? "<audio data>" : nameHint);
  if (bytes.empty()) return name + ": is empty";
  // These share the WAV family but not its "RIFF" magic, so they would otherwise get the vaguer
  // message below.
  if (startsWith(bytes, "RIFX") || startsWith(bytes, "RF64"))
    return name + ": big-endian and RF64 WAV files are not supported";
  return name + ": not a WAV or Ogg Vorbis file";
}

}  // namespace

AudioDecodeResult decodeAudio(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  if (startsWith(bytes, "RIFF")) return decodeWav(bytes, nameHint);
  if (startsWith(bytes, "OggS")) return decodeVorbis(bytes, nameHint);
  return AudioDecodeResult::failure(notASound(bytes, nameHint));
}

AudioHeader probeAudio(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  if (startsWith(bytes, "RIFF")) return probeWav(bytes, nameHint);
  if (startsWith(bytes, "OggS")) return probeVorbis(bytes, nameHint);
  return AudioHeader{0, 0, notASound(bytes, nameHint)};
}

AudioDecodeResult decodeAudioFile(const std::filesystem::path& path) {
  return decodeAudioFile(path, path.generic_string());
}

AudioDecodeResult decodeAudioFile(const std::filesystem::path& path,
                                  std::string_view nameInMessages) {
  auto bytes = readLimitedFile(path, nameInMessages, kSoundFileLimit);
  // A read failure becomes a decode failure, so callers have one kind of result to check.
  if (!bytes) return AudioDecodeResult::failure(bytes.error().message);
  return decodeAudio(bytesOf(bytes.value()), nameInMessages);
}

}  // namespace engine
