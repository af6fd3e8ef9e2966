#include "engine/audio/audio_decoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/vorbis_decoder.h"
#include "engine/audio/wav_decoder.h"

namespace engine {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic) {
  const std::size_t length = std::strlen(magic);
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

}  // namespace

AudioDecodeResult decodeAudio(std::span<const std::uint8_t> bytes, std::string_view nameHint) {
  if (startsWith(bytes, "RIFF")) return decodeWav(bytes, nameHint);
  if (startsWith(bytes, "OggS")) return decodeVorbis(bytes, nameHint);
  const std::string name(nameHint.empty() ? "<audio data>" : nameHint);
  if (bytes.empty()) return AudioDecodeResult::failure(name + ": is empty");
  if (startsWith(bytes, "RIFX") || startsWith(bytes, "RF64")) {
    return AudioDecodeResult::failure(name + ": big-endian and RF64 WAV files are not supported");
  }
  return AudioDecodeResult::failure(name + ": not a WAV or Ogg Vorbis file");
}

AudioDecodeResult decodeAudioFile(const std::filesystem::path& path) {
  return decodeAudioFile(path, path.generic_string());
}

AudioDecodeResult decodeAudioFile(const std::filesystem::path& path,
                                  std::string_view nameInMessages) {
  const std::string name(nameInMessages);
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return AudioDecodeResult::failure(name + ": is a directory, not an audio file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return AudioDecodeResult::failure(name + ": cannot open (" + std::strerror(errno) + ")");
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size < 0) return AudioDecodeResult::failure(name + ": cannot tell its size");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    return AudioDecodeResult::failure(name + ": read failed");
  }
  return decodeAudio(bytes, name);
}

}  // namespace engine
