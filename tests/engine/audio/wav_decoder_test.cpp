/*
 * Feeds decodeWav WAV files assembled in memory and checks the clip, warning or error that comes
 * back. Test bytes are built from the inside out: a format body or encoded samples go into a
 * chunk, and the chunks go into a RIFF file. Most tests hold a table of such files and run one
 * loop over it, with SCOPED_TRACE naming the case that failed. The cases separate three outcomes:
 * a clip with no warning, a clip with a warning because damaged parts could be left out, and an
 * error that begins with the file path. The last test drops fixed expectations and checks only
 * what must hold for arbitrary damage.
 */
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "wav_bytes.h"

namespace engine {
namespace {

using test::Bytes;
using test::chunk;
using test::fmtBody;
using test::riff;

// Format tags as they are stored in a 'fmt ' chunk: 1 is integer PCM and 3 is IEEE float.
constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;

// One input file and the clip expected from it. Stereo samples are interleaved, and they are
// compared exactly, so expected values must be ones a float can hold without rounding.
struct FormatCase {
  const char* label;
  Bytes file;
  int channels;
  int sampleRate;
  std::vector<float> samples;
};

// Integer samples are divided by half their range, so -1.0 is reachable but +1.0 is not. Unsigned
// 8-bit is first centred on 128: 0 gives -1.0, 255 gives 127/128 and 64 gives -0.5. The 24-bit
// bytes are little-endian: 00 00 40 is 0x400000, and 4194304 / 8388608 is 0.5. Float samples are
// not clamped, so 1.5 stays 1.5, while -1e39 does not fit a float and becomes 0. The 64-bit bytes
// ending in C0 3F spell 0x3FC0000000000000, which is 0.125.
TEST(WavDecoder, DecodesEverySupportedSampleFormat) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<FormatCase> cases = {
      {"8-bit unsigned mono",
       riff({chunk("fmt ", fmtBody(kPcm, 1, 8000, 8)), chunk("data", {0, 128, 255, 64})}),
       1,
       8000,
       {-1.0f, 0.0f, 127.0f / 128.0f, -0.5f}},
      {"16-bit stereo",
       riff({chunk("fmt ", fmtBody(kPcm, 2, 44100, 16)),
             chunk("data", test::pcm16({-32768, 32767, 16384, -16384}))}),
       2,
       44100,
       {-1.0f, 32767.0f / 32768.0f, 0.5f, -0.5f}},
      {"24-bit mono",
       riff({chunk("fmt ", fmtBody(kPcm, 1, 96000, 24)),
             chunk("data", {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF})}),
       1,
       96000,
       {-1.0f, 0.5f, -1.0f / 8388608.0f}},
      {"32-bit integer mono",
       riff({chunk("fmt ", fmtBody(kPcm, 1, 22050, 32)),
             chunk("data", {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40})}),
       1,
       22050,
       {-1.0f, 0.5f}},
      {"32-bit float stereo, non-finite samples become 0",
       riff({chunk("fmt ", fmtBody(kFloat, 2, 48000, 32)),
             chunk("data", test::float32({0.25f, -0.75f, 1.5f, nan}))}),
       2,
       48000,
       {0.25f, -0.75f, 1.5f, 0.0f}},
      {"64-bit float mono",
       riff({chunk("fmt ", fmtBody(kFloat, 1, 32000, 64)),
             chunk("data", {0, 0, 0, 0, 0, 0, 0xC0, 0x3F})}),
       1,
       32000,
       {0.125f}},
      {"64-bit float stereo, samples beyond the float range and non-finite ones become 0",
       riff({chunk("fmt ", fmtBody(kFloat, 2, 32000, 64)),
             chunk("data",
                   test::float64({1e300, -1e39, -0.5, std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), 2.0}))}),
       2,
       32000,
       {0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 2.0f}},
      {"extensible 16-bit stereo",
       riff({chunk("fmt ", test::extensibleFmtBody(kPcm, 2, 24000, 16)),
             chunk("data", test::pcm16({16384, -8192}))}),
       2,
       24000,
       {0.5f, -0.25f}},
      {"extensible float mono",
       riff({chunk("fmt ", test::extensibleFmtBody(kFloat, 1, 11025, 32)),
             chunk("data", test::float32({-0.5f}))}),
       1,
       11025,
       {-0.5f}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.label);
    const AudioDecodeResult result = decodeWav(c.file, "Audio/tone.wav");
    // Must be an ASSERT: the lines below dereference the clip, so the test has to stop when there
    // is none.
    ASSERT_TRUE(result.ok()) << result.error;
    // The clip is named after the file, without its folder and extension.
    EXPECT_EQ(result.clip->name, "tone");
    EXPECT_EQ(result.clip->channels, c.channels);
    EXPECT_EQ(result.clip->sampleRate, c.sampleRate);
    EXPECT_EQ(result.clip->samples, c.samples);
  }
}

// Every layout carries the same three samples, 16384, -16384 and 8192, so 0.5, -0.5 and 0.25 are
// expected of all of them and only the warning differs.
TEST(WavDecoder, ToleratesRealWorldChunkLayouts) {
  const Bytes fmt = chunk("fmt ", fmtBody(kPcm, 1, 48000, 16));
  const Bytes data = chunk("data", test::pcm16({16384, -16384, 8192}));
  // Odd-sized LIST chunk: the pad byte must be skipped to find the next chunk.
  const Bytes oddList = chunk("LIST", {'I', 'N', 'F', 'O', 'a'});
  Bytes wrongRiffSize = riff({fmt, data});
  // Bytes 4 to 7 hold the RIFF size. With 0 there, the chunks must still be found in the bytes
  // that are present.
  wrongRiffSize[4] = wrongRiffSize[5] = wrongRiffSize[6] = wrongRiffSize[7] = 0;
  // The last argument of chunk is the size it claims: 600 here, with 6 bytes of samples behind it.
  // The byte pushed next makes 7, which is why the warning says 7 of 600 while only three 16-bit
  // samples come out.
  Bytes truncatedData = riff({fmt, chunk("data", test::pcm16({16384, -16384, 8192}), 600)});
  truncatedData.push_back(0x12);  // half a sample past the last whole frame
  Bytes damagedTail = riff({fmt, data});
  // Claims 5000 bytes but holds 2. As the audio has already been found, this costs only a warning;
  // the same damage ahead of the 'fmt ' chunk is an error in the malformed table below.
  const Bytes brokenChunk = chunk("junk", {1, 2}, 5000);
  damagedTail.insert(damagedTail.end(), brokenChunk.begin(), brokenChunk.end());

  // Unlike the 600-byte claim above, the largest 32-bit size means the length was not known when
  // the header was written, so running to the end of the file gives no warning.
  Bytes streamedSize = riff({fmt, chunk("data", test::pcm16({16384, -16384, 8192}), 0xFFFFFFFF)});

  struct LayoutCase {
    const char* label;
    Bytes file;
    const char* warning;  // "" for none
  };
  const std::vector<LayoutCase> cases = {
      {"odd LIST chunk before fmt", riff({oddList, fmt, data}), ""},
      {"data before fmt", riff({data, fmt}), ""},
      {"fact and cue chunks", riff({fmt, chunk("fact", {3, 0, 0, 0}), data, chunk("cue ", {})}),
       ""},
      {"RIFF size of 0", wrongRiffSize, ""},
      {"data size left open by a streaming writer", streamedSize, ""},
      {"data chunk cut short", truncatedData,
       "layout.wav: data chunk is cut short; kept 7 of 600 bytes"},
      {"broken chunk after the audio", damagedTail,
       "layout.wav: ignored a damaged chunk after the audio"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.label);
    const AudioDecodeResult result = decodeWav(c.file, "layout.wav");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clip->samples, (std::vector<float>{0.5f, -0.5f, 0.25f}));
    if (*c.warning == '\0') {
      EXPECT_EQ(result.warning, "");
    } else {
      // rfind with position 0 can match only at the start, so this is a prefix test. The table
      // holds just the beginning of each warning, and the decoder may add details after it.
      EXPECT_EQ(result.warning.rfind(c.warning, 0), 0u) << result.warning;
    }
  }
}

// A data chunk of zero bytes is valid, unlike a missing one: it gives a clip with no frames and a
// length of 0 seconds.
TEST(WavDecoder, EmptyDataChunkIsAnEmptyClip) {
  const AudioDecodeResult result =
      decodeWav(riff({chunk("fmt ", fmtBody(kPcm, 2, 48000, 16)), chunk("data", {})}), "x.wav");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.clip->frameCount(), 0u);
  EXPECT_EQ(result.clip->lengthSeconds(), 0.0);
}

TEST(WavDecoder, MalformedFilesGiveErrorsNamingFileAndFault) {
  const Bytes data = chunk("data", test::pcm16({1, 2}));
  // As long as a full 12-byte RIFF header, so the form type 'AVI ' is what gets it refused and not
  // its length.
  const Bytes notWave{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
  // Each text is a fragment to be found somewhere in the error. Limits are tested from just
  // outside: 7999 and 192001 Hz, and 8000 * 601 bytes of 8-bit mono at 8000 Hz, which last 601 s
  // against a limit of 600 s. A block align of 2 is too small for 16-bit stereo, whose frame takes
  // 2 * 2 = 4 bytes. The damaged LIST chunk is reported at byte 12 because the RIFF header fills
  // bytes 0 to 11.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {{}, "too short to be a WAV file (0 bytes)"},
      {notWave, "not a RIFF/WAVE file"},
      {riff({data}), "no 'fmt ' chunk"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 48000, 16))}), "no 'data' chunk"},
      {riff({chunk("fmt ", Bytes(14, 0)), data}), "'fmt ' chunk is 14 bytes, needs at least 16"},
      {riff({chunk("fmt ", fmtBody(2, 1, 48000, 4)), data}), "format tag 2"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 48000, 12)), data}), "12-bit PCM is not supported"},
      {riff({chunk("fmt ", fmtBody(kFloat, 1, 48000, 16)), data}), "16-bit float"},
      {riff({chunk("fmt ", fmtBody(kPcm, 0, 48000, 16, 2)), data}), "declares 0 channels"},
      {riff({chunk("fmt ", fmtBody(kPcm, 6, 48000, 16)), data}),
       "has 6 channels; only mono and stereo are supported"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 0, 16)), data}),
       "has a sample rate of 0 Hz, outside 8000 to 192000 Hz"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 1, 16)), data}),
       "has a sample rate of 1 Hz, outside 8000 to 192000 Hz"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 7999, 16)), data}), "sample rate of 7999 Hz"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 192001, 16)), data}), "sample rate of 192001 Hz"},
      {riff({chunk("fmt ", fmtBody(kPcm, 1, 8000, 8)), chunk("data", Bytes(8000 * 601, 128))}),
       "lasts 601.0 s, longer than the limit of 600 s"},
      {riff({chunk("fmt ", fmtBody(kPcm, 2, 48000, 16, 2)), data}),
       "block align of 2 bytes is smaller than one frame (4 bytes)"},
      {riff({chunk("fmt ", Bytes(20, 0)), data}), "format tag 0"},
      {riff({chunk("fmt ", fmtBody(0xFFFE, 1, 48000, 16)), data}), "extensible 'fmt ' chunk"},
      {riff({chunk("LIST", {1, 2}, 1000), chunk("fmt ", fmtBody(kPcm, 1, 48000, 16)), data}),
       "chunk 'LIST' at byte 12 claims 1000 bytes but only"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(message);
    const AudioDecodeResult result = decodeWav(file, "Audio/broken.wav");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("Audio/broken.wav: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(message), std::string::npos) << result.error;
  }
}

// Every prefix and many single-byte corruptions of a valid file must decode or fail cleanly;
// under the sanitizers this also proves no read leaves the buffer.
TEST(WavDecoder, SurvivesTruncationAndCorruptionAnywhere) {
  // Covers several parsing branches at once: a 5-byte LIST body that needs a pad byte, an
  // extensible format chunk, and 24-bit stereo data, where 60 bytes make 10 frames of 6 bytes.
  const Bytes good = riff({chunk("LIST", {'I', 'N', 'F', 'O', 'x'}),
                           chunk("fmt ", test::extensibleFmtBody(kPcm, 2, 44100, 24)),
                           chunk("data", Bytes(60, 0x55))});
  // The bound is inclusive so that the last round decodes the whole file, the one length that must
  // succeed without a warning.
  for (std::size_t length = 0; length <= good.size(); ++length) {
    // Each prefix gets a buffer of its own. A view into the full file would hide a read past the
    // cut from the sanitizers.
    const Bytes prefix(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
    const AudioDecodeResult result = decodeWav(prefix, "cut.wav");
    if (length == good.size()) {
      ASSERT_TRUE(result.ok()) << result.error;
      EXPECT_TRUE(result.warning.empty()) << result.warning;
    } else if (result.ok()) {  // cut inside the data: what is there, and a warning
      // Whole frames only: a cut in the middle of a frame must not leave a left sample without its
      // right one. The remainder needs a channel count above 0, which the decoder ensures by
      // refusing files that declare 0 channels.
      EXPECT_EQ(result.clip->samples.size() % result.clip->channels, 0u);
      EXPECT_EQ(result.warning.rfind("cut.wav: ", 0), 0u) << length << ": " << result.warning;
    } else {
      EXPECT_EQ(result.error.rfind("cut.wav: ", 0), 0u) << length << ": " << result.error;
    }
  }
  // Edge values of a byte: zero, one, the largest and smallest signed values, and all bits set. In
  // the high byte of a chunk size, 0xFF claims about 4 GB.
  const std::uint8_t poison[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (std::uint8_t value : poison) {
      Bytes bad = good;
      bad[at] = value;
      const AudioDecodeResult result = decodeWav(bad, "poked.wav");
      // Either outcome is right here, since a changed sample byte still leaves a valid file. Only
      // whole frames or a properly prefixed error are required.
      if (result.ok()) {
        EXPECT_EQ(result.clip->samples.size() % result.clip->channels, 0u);
      } else {
        EXPECT_EQ(result.error.rfind("poked.wav: ", 0), 0u) << result.error;
      }
    }
  }
}

}  // namespace
}  // namespace engine
