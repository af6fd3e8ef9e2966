/*
 * Passes stereo blocks on to a WAV writer, dropping them once an error is recorded or the file is
 * closed.
 */
#include "engine/audio/wav_file_audio_device.h"

namespace engine {

WavFileAudioDevice::WavFileAudioDevice(const std::filesystem::path& path, int sampleRate) {
  writer_.open(path, sampleRate, 2);
}

void WavFileAudioDevice::submit(const float* interleavedStereo, std::size_t frames) {
  if (ok() && writer_.isOpen()) writer_.append(interleavedStereo, frames);
}

}  // namespace engine
