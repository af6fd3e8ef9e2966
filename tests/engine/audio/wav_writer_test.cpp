/*
 * Checks that audio written as float WAV reads back unchanged, both through the writer itself and
 * through the audio devices. Files go to a scratch folder and are read back with the decoder or as
 * raw bytes. A file's sizes are final only after close() or after its device is destroyed, so
 * tests that compare whole files do that first. Failures to open or append must show up as return
 * values and error texts, not as crashes.
 */
#include "engine/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/memory_audio_device.h"
#include "engine/audio/wav_file_audio_device.h"

namespace engine {
namespace {

// All tests share this folder and nothing empties it, so each test needs a file name of its own.
std::filesystem::path scratchFile(const char* name) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lorekit_audio_tests";
  std::filesystem::create_directories(dir);
  return dir / name;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  // Binary mode and stream buffer iterators deliver each byte unchanged, with no newline
  // translation or skipped whitespace. A file that cannot be opened gives an empty vector.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Values a 16-bit file could not hold: the float format must keep them bit for bit.
const std::vector<float> kSamples = {0.1f, -0.2f, 1.5f, -3.0f, 1e-7f, 0.33333334f};

TEST(WavWriter, AppendedBlocksReadBackExactly) {
  const std::filesystem::path path = scratchFile("blocks.wav");
  WavWriter writer;
  ASSERT_TRUE(writer.open(path, 44100)) << writer.error();
  ASSERT_TRUE(writer.append(kSamples.data(), 2));
  // Lengths count stereo frames while the pointer counts floats: two frames use four floats, so
  // the third frame starts at + 4.
  ASSERT_TRUE(writer.append(kSamples.data() + 4, 1));
  ASSERT_TRUE(writer.close()) << writer.error();
  EXPECT_EQ(writer.framesWritten(), 3u);

  const AudioDecodeResult result = decodeAudioFile(path);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.clip->name, "blocks");
  EXPECT_EQ(result.clip->sampleRate, 44100);
  EXPECT_EQ(result.clip->channels, 2);
  EXPECT_EQ(result.clip->samples, kSamples);

  // The header holds the real sizes once closed, and matches the in-memory encoding.
  const std::vector<std::uint8_t> bytes = readFile(path);
  EXPECT_EQ(bytes, encodeWavFloat(kSamples, 44100));
  EXPECT_EQ(bytes.size(), 58u + kSamples.size() * 4);
}

TEST(WavWriter, FileOfAWriterThatNeverClosedStillReadsBack) {
  const std::filesystem::path path = scratchFile("unclosed.wav");
  std::vector<float> samples(2 * 10000);
  // Dividing by a power of two keeps each value exact and distinct, so a lost or shifted sample
  // cannot go unnoticed.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 65536;
  WavWriter writer;
  ASSERT_TRUE(writer.open(path, 48000));
  ASSERT_TRUE(writer.append(samples.data(), 10000));
  // Read while still open (as after a crash): the buffered tail is missing, the sizes are
  // provisional, and whatever reached the file decodes.
  const AudioDecodeResult result = decodeAudio(readFile(path), "unclosed.wav");
  ASSERT_TRUE(result.ok()) << result.error;
  // How much has reached the file depends on buffering, so only the bounds are checked, and then
  // that the decoded part matches the start of the input.
  ASSERT_GT(result.clip->frameCount(), 0u);
  ASSERT_LE(result.clip->frameCount(), 10000u);
  EXPECT_TRUE(
      std::equal(result.clip->samples.begin(), result.clip->samples.end(), samples.begin()));
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(decodeAudioFile(path).clip->samples, samples);
}

TEST(WavWriter, ReportsFailuresAsErrors) {
  WavWriter writer;
  EXPECT_FALSE(writer.append(kSamples.data(), 1));
  // scratchFile() creates only its own folder, so the parent folder of this path does not exist
  // and the open fails.
  EXPECT_FALSE(writer.open(scratchFile("no_such_dir") / "x" / "y.wav", 48000));
  EXPECT_NE(writer.error().find("y.wav: cannot create"), std::string::npos) << writer.error();

  WavFileAudioDevice device(scratchFile("no_such_dir") / "x" / "z.wav", 48000);
  // A constructor has no return value, so the device reports the failed open through ok().
  EXPECT_FALSE(device.ok());
  device.submit(kSamples.data(), 3);  // dropped, no crash
  EXPECT_EQ(device.framesWritten(), 0u);
}

TEST(AudioDevices, FileAndMemoryDevicesKeepTheSameSound) {
  const std::filesystem::path path = scratchFile("device.wav");
  MemoryAudioDevice memory(32000);
  {
    WavFileAudioDevice file(path, 32000);
    ASSERT_TRUE(file.ok()) << file.error();
    // The casts give both list entries one type, without which the list could not be deduced.
    for (AudioDevice* device :
         {static_cast<AudioDevice*>(&file), static_cast<AudioDevice*>(&memory)}) {
      device->submit(kSamples.data(), 1);
      // Continues after the first frame, which took two floats, so both devices receive all three
      // frames in blocks of 1 and 2.
      device->submit(kSamples.data() + 2, 2);
    }
    EXPECT_EQ(file.name(), "wav");
  }  // the device closes its file
  EXPECT_EQ(memory.name(), "memory");
  EXPECT_EQ(memory.samples(), kSamples);
  EXPECT_EQ(memory.frameCount(), 3u);
  // The bytes are equal only because the file device is gone by now and its header holds the final
  // sizes.
  EXPECT_EQ(readFile(path), memory.toWavBytes());
}

}  // namespace
}  // namespace engine
