/*
 * Checks how encoded audio becomes samples, using Ogg fixtures from disk and WAV files built in
 * memory. decodeAudioFile() is run on paths, decodeAudio() on bytes plus a name that prefixes the
 * messages, and probeAudio() on the same bytes to compare its verdict with the decoder's. Damage
 * is made by cutting or flipping bytes of a good file, with pagesOf() locating the Ogg pages to
 * hit. Damage in the headers must give an error, while damage further on keeps the earlier audio
 * and sets a warning.
 */
#include "engine/audio/audio_decoder.h"
#include "engine/audio/ogg_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wav_bytes.h"

namespace engine {
namespace {

using test::Bytes;

// Ogg fixtures, made with oggenc -q 3 from 16-bit sine tones:
//   tone_mono_22050.ogg   11025 frames, 440 Hz at amplitude 0.5
//   tone_stereo_44100.ogg 44100 frames, left 440 Hz at 0.5, right uniform noise within 0.25
//   tone_3ch.ogg          4800 frames at 48 kHz, three channels
const std::filesystem::path kFixtures =
    std::filesystem::path(LOREKIT_SOURCE_DIR) / "tests/data/audio";

// Opened as binary so that no byte is translated. A file that cannot be opened yields empty bytes
// rather than a failure here.
Bytes readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Samples are interleaved, so channel c of frame i sits at i * channels + c, with channels counted
// from 0. The clip must have at least one frame, since the sum is divided by the frame count.
double rms(const AudioClipData& clip, int channel) {
  double sum = 0.0;
  for (std::size_t i = 0; i < clip.frameCount(); ++i) {
    const double s = clip.samples[i * clip.channels + channel];
    sum += s * s;
  }
  return std::sqrt(sum / static_cast<double>(clip.frameCount()));
}

TEST(ClipName, IsTheFileNameWithoutFoldersOrExtension) {
  // Backslashes separate folders as well as slashes, only the last extension is dropped, and a
  // leading dot does not start an extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Audio/intro_narration.ogg", "intro_narration"},
      {"C:\\Sounds\\pop.wav", "pop"},
      {"noext", "noext"},
      {"pages.v2/page.one.ogg", "page.one"},
      {".hidden", ".hidden"},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(clipNameFromPath(path), name) << path;
}

TEST(VorbisDecoding, DecodesMonoAndStereoFixtures) {
  const AudioDecodeResult mono = decodeAudioFile(kFixtures / "tone_mono_22050.ogg");
  ASSERT_TRUE(mono.ok()) << mono.error;
  EXPECT_EQ(mono.clip->name, "tone_mono_22050");
  EXPECT_EQ(mono.clip->channels, 1);
  EXPECT_EQ(mono.clip->sampleRate, 22050);
  EXPECT_EQ(mono.clip->frameCount(), 11025u);
  EXPECT_NEAR(mono.clip->lengthSeconds(), 0.5, 1e-9);
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The tolerance leaves room
  // for lossy coding.
  EXPECT_NEAR(rms(*mono.clip, 0), 0.5 / std::sqrt(2.0), 0.02);

  const AudioDecodeResult stereo = decodeAudioFile(kFixtures / "tone_stereo_44100.ogg");
  ASSERT_TRUE(stereo.ok()) << stereo.error;
  EXPECT_EQ(stereo.clip->channels, 2);
  EXPECT_EQ(stereo.clip->sampleRate, 44100);
  EXPECT_EQ(stereo.clip->frameCount(), 44100u);
  EXPECT_NEAR(rms(*stereo.clip, 0), 0.5 / std::sqrt(2.0), 0.02);
  // Uniform noise within 0.25 has an RMS of 0.25 / sqrt(3), about 0.144. That is far enough from
  // the left channel's 0.354 to reveal swapped channels.
  EXPECT_NEAR(rms(*stereo.clip, 1), 0.25 / std::sqrt(3.0), 0.02);
}

TEST(VorbisDecoding, RefusesMoreThanTwoChannels) {
  const AudioDecodeResult result = decodeAudioFile(kFixtures / "tone_3ch.ogg");
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error.find("tone_3ch.ogg: has 3 channels; only mono and stereo"),
            std::string::npos)
      << result.error;
}

// Pages are (offset, size) pairs; the fixture's first page is the identification header,
// the second begins with the comment header.
std::vector<std::pair<std::size_t, std::size_t>> pagesOf(const Bytes& file) {
  std::vector<std::pair<std::size_t, std::size_t>> pages;
  // An Ogg page has 27 fixed bytes, the last of which counts its segments, then one length byte
  // per segment, then the data. Two segments of 255 and 10 give 27 + 2 + 265 = 294 bytes. The walk
  // trusts these lengths and does not look for the page marker, so it suits only undamaged files.
  for (std::size_t at = 0; at + 27 <= file.size();) {
    std::size_t size = 27 + file[at + 26];
    for (std::size_t i = 0; i < file[at + 26]; ++i) size += file[at + 27 + i];
    pages.emplace_back(at, size);
    at += size;
  }
  return pages;
}

TEST(VorbisDecoding, DamageKeepsTheAudioBeforeIt) {
  const Bytes good = readFile(kFixtures / "tone_stereo_44100.ogg");
  const auto pages = pagesOf(good);
  // Damage to the last page has to leave audio pages between it and the headers, or there would be
  // nothing to keep.
  ASSERT_GE(pages.size(), 4u);

  const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 100));
  const AudioDecodeResult shortened = decodeAudio(cut, "cut.ogg");
  ASSERT_TRUE(shortened.ok()) << shortened.error;
  EXPECT_LT(shortened.clip->frameCount(), 44100u);
  EXPECT_GT(shortened.clip->frameCount(), 0u);
  EXPECT_NE(shortened.warning.find("cut.ogg: kept the audio before the cut-off page at byte"),
            std::string::npos)
      << shortened.warning;

  Bytes lastPageHit = good;
  // Flips a byte near the end of the last page's data. The page lengths stay valid, so only the
  // checksum can reveal the change.
  lastPageHit[pages.back().first + pages.back().second - 5] ^= 0xFF;
  const AudioDecodeResult partial = decodeAudio(lastPageHit, "hit.ogg");
  ASSERT_TRUE(partial.ok()) << partial.error;
  EXPECT_LT(partial.clip->frameCount(), 44100u);
  EXPECT_NE(partial.warning.find("damaged page (checksum mismatch) at byte " +
                                 std::to_string(pages.back().first)),
            std::string::npos)
      << partial.warning;
}

TEST(VorbisDecoding, DamagedHeadersAreErrors) {
  const Bytes good = readFile(kFixtures / "tone_stereo_44100.ogg");
  const auto pages = pagesOf(good);
  Bytes headerHit = good;
  headerHit[40] ^= 0x10;
  Bytes lyingVendor = good;
  // A comment header claiming a huge vendor string, in a page whose checksum still holds.
  const auto [commentPage, commentPageSize] = pages[1];
  // The packet starts after the 27 fixed bytes and the segment table, whose length is in byte 26
  // of the page.
  const std::size_t commentPacket = commentPage + 27 + good[commentPage + 26];
  // A comment packet opens with a type byte and "vorbis", 7 bytes in all, followed by the vendor
  // length as four little-endian bytes. Setting the highest to 0x7F claims more than two billion
  // bytes.
  lyingVendor[commentPacket + 7 + 3] = 0x7F;
  // The page still carries its old checksum in bytes 22 to 25. The result is valid only because
  // Ogg computes the checksum with that field taken as zero, which oggPageChecksum() has to take
  // care of.
  const std::uint32_t crc = oggPageChecksum(
      std::span<const std::uint8_t>(lyingVendor).subspan(commentPage, commentPageSize));
  // The checksum is stored with its lowest byte first. Without this update the page would be
  // refused for its checksum before the vendor length was ever looked at.
  for (int i = 0; i < 4; ++i) {
    lyingVendor[commentPage + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  }

  // The identification page takes 27 + 1 + 30 = 58 bytes, so the 60-byte prefix keeps it whole and
  // ends inside the header of the next page.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {headerHit, "h.ogg: not a readable Ogg stream (damaged page (checksum mismatch) at byte 0)"},
      {Bytes(good.begin(), good.begin() + 60),
       "h.ogg: not a readable Ogg Vorbis stream (comment header missing or incomplete)"},
      {lyingVendor, "h.ogg: not a readable Ogg Vorbis stream (vendor string overruns the header)"},
      // Found by fuzzing: intact pages whose setup header gives a lookup codebook so many
      // dimensions that the decoder's float-to-int conversion of its size overflows.
      {readFile(kFixtures / "codebook_too_many_dimensions.ogg"),
       "h.ogg: not a readable Ogg Vorbis stream (codebook 25 has 68 dimensions, too many to "
       "decode)"},
  };
  for (const auto& [file, message] : cases) {
    const AudioDecodeResult result = decodeAudio(file, "h.ogg");
    ASSERT_FALSE(result.ok()) << message;
    EXPECT_EQ(result.error, message);
  }
}

TEST(VorbisDecoding, AnyTruncationOrCorruptionDecodesOrFailsCleanly) {
  const Bytes good = readFile(kFixtures / "tone_stereo_44100.ogg");
  // Starts at 4 so that the prefix holds the whole "OggS" marker. The step of 151 samples cut
  // points across the file instead of trying every length.
  for (std::size_t length = 4; length < good.size(); length += 151) {
    const Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    const AudioDecodeResult result = decodeAudio(prefix, "cut.ogg");
    if (result.ok()) {  // cut inside the audio: what is there, and a warning
      for (float s : result.clip->samples) ASSERT_TRUE(std::isfinite(s));
      // rfind() with position 0 can match only at the start, so this checks that the message
      // begins with the name.
      EXPECT_EQ(result.warning.rfind("cut.ogg: ", 0), 0u) << length << ": " << result.warning;
    } else {
      EXPECT_EQ(result.error.rfind("cut.ogg: ", 0), 0u) << length << ": " << result.error;
    }
  }
  for (std::size_t at = 0; at < good.size(); at += 97) {
    Bytes bad = good;
    bad[at] ^= 0xA5;
    const AudioDecodeResult result = decodeAudio(bad, "poked.ogg");
    // Unlike the truncation loop, a successful decode is not required to carry a warning here; its
    // samples only have to be finite.
    if (result.ok()) {
      for (float s : result.clip->samples) ASSERT_TRUE(std::isfinite(s));
    } else {
      EXPECT_EQ(result.error.rfind("poked.ogg: ", 0), 0u) << result.error;
    }
  }
}

// The check made when a story opens reads headers only: whatever it lets through that
// decoding then refuses must be damage past the headers, and what it refuses must be refused
// by decoding with the same message.
TEST(AudioProbe, RefusesWhatDecodingRefusesBeforeTheAudioWithTheSameError) {
  const Bytes ogg = readFile(kFixtures / "tone_stereo_44100.ogg");
  const AudioHeader header = probeAudio(ogg, "t.ogg");
  ASSERT_TRUE(header.ok()) << header.error;
  EXPECT_EQ(header.channels, 2);
  EXPECT_EQ(header.sampleRate, 44100);
  const Bytes wav = test::riff({test::chunk("fmt ", test::fmtBody(1, 1, 8000, 16)),
                                test::chunk("data", test::pcm16({16384, -16384}))});
  const AudioHeader wavHeader = probeAudio(wav, "t.wav");
  ASSERT_TRUE(wavHeader.ok()) << wavHeader.error;
  EXPECT_EQ(wavHeader.channels, 1);
  EXPECT_EQ(wavHeader.sampleRate, 8000);

  std::vector<Bytes> damaged;
  // The WAV file is tiny, so every length and every byte position is tried, while the Ogg file is
  // sampled in steps of 151 and 97. Lengths start at 0, which includes empty input.
  for (const Bytes* good : {&ogg, &wav}) {
    for (std::size_t length = 0; length < good->size(); length += good == &wav ? 1 : 151)
      damaged.emplace_back(good->begin(), good->begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t at = 0; at < good->size(); at += good == &wav ? 1 : 97) {
      damaged.push_back(*good);
      damaged.back()[at] ^= 0xA5;
    }
  }
  int refusedByProbe = 0;
  for (const Bytes& bytes : damaged) {
    const AudioHeader probed = probeAudio(bytes, "d");
    const AudioDecodeResult decoded = decodeAudio(bytes, "d");
    // Passing the probe promises nothing about the audio itself, so the decoder's result is left
    // open in that case.
    if (probed.ok()) continue;
    ++refusedByProbe;
    ASSERT_FALSE(decoded.ok()) << probed.error;
    EXPECT_EQ(decoded.error, probed.error);
  }
  // Guards against an empty success: a probe that accepted everything would skip all the
  // comparisons above.
  EXPECT_GT(refusedByProbe, 20);
}

TEST(AudioDecoding, ChoosesTheDecoderByContentNotExtension) {
  const Bytes wav = test::riff({test::chunk("fmt ", test::fmtBody(1, 1, 8000, 16)),
                                test::chunk("data", test::pcm16({16384}))});
  const AudioDecodeResult wavNamedOgg = decodeAudio(wav, "sound.ogg");
  ASSERT_TRUE(wavNamedOgg.ok()) << wavNamedOgg.error;
  // 16-bit samples are scaled by 32768, so 16384 becomes exactly 0.5.
  EXPECT_EQ(wavNamedOgg.clip->samples, std::vector<float>{0.5f});

  const AudioDecodeResult oggNamedWav =
      decodeAudio(readFile(kFixtures / "tone_mono_22050.ogg"), "voice/line.wav");
  ASSERT_TRUE(oggNamedWav.ok()) << oggNamedWav.error;
  EXPECT_EQ(oggNamedWav.clip->name, "line");
  EXPECT_EQ(oggNamedWav.clip->sampleRate, 22050);
}

TEST(AudioDecoding, UnknownOrUnreadableInputIsAnError) {
  // Builds one Ogg page by hand: 26 header bytes, a segment count of 1 and a segment length of 19,
  // which is 8 bytes of "OpusHead" plus 11 zeros. The checksum field is left at zero, yet the
  // error must name Opus and not a damaged page.
  Bytes fakeOpus{'O', 'g', 'g', 'S', 0, 2};
  fakeOpus.resize(26, 0);
  fakeOpus.push_back(1);  // one segment
  fakeOpus.push_back(19);
  for (char c : std::string("OpusHead")) fakeOpus.push_back(static_cast<std::uint8_t>(c));
  fakeOpus.resize(fakeOpus.size() + 11, 0);

  const std::vector<std::pair<Bytes, std::string>> cases = {
      {{}, "a.wav: is empty"},
      {Bytes{'I', 'D', '3', 4, 0, 0, 0, 0}, "a.wav: not a WAV or Ogg Vorbis file"},
      {Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "big-endian"},
      {Bytes{'O', 'g', 'g', 'S', 1, 2, 3},
       "a.wav: not a readable Ogg stream (cut-off page header at byte 0)"},
      {fakeOpus, "a.wav: Ogg Opus is not supported"},
  };
  for (const auto& [bytes, message] : cases) {
    const AudioDecodeResult result = decodeAudio(bytes, "a.wav");
    ASSERT_FALSE(result.ok()) << message;
    // Searches for the text instead of comparing it whole, because the RIFX case lists only part
    // of its message.
    EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
  }

  const AudioDecodeResult missing = decodeAudioFile(kFixtures / "no_such_file.ogg");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("no_such_file.ogg: cannot be opened"), std::string::npos)
      << missing.error;
  // The path is a folder, which exists but is not a file that can be decoded.
  EXPECT_FALSE(decodeAudioFile(kFixtures).ok());
}

}  // namespace
}  // namespace engine
