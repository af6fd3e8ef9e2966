// The sample story's captions against its narration: one line for each phrase a clip says,
// shown when the phrase begins, and a text in each of the five languages.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/caption_resource.h"
#include "engine/audio/wav_decoder.h"
#include "localization/translation_table.h"

namespace {

const std::filesystem::path kSample = std::filesystem::path(LOREKIT_SOURCE_DIR) / "stories/sample";

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where each phrase of a clip begins, in seconds: sound after the start or after at least
// `pause` seconds of near silence (shorter gaps lie between the words and sentences of one
// phrase).
std::vector<double> phraseStarts(const engine::AudioClipData& clip, double pause = 0.35) {
  std::vector<double> starts;
  const size_t pauseFrames = static_cast<size_t>(pause * clip.sampleRate);
  size_t quietFrames = pauseFrames;
  for (size_t frame = 0; frame < clip.frameCount(); ++frame) {
    const float sample = clip.samples[frame * static_cast<size_t>(clip.channels)];
    if (std::abs(sample) < 0.01f) {
      ++quietFrames;
      continue;
    }
    if (quietFrames >= pauseFrames) starts.push_back(static_cast<double>(frame) / clip.sampleRate);
    quietFrames = 0;
  }
  return starts;
}

TEST(SampleCaptions, EachLineStartsWithAPhraseOfItsClipAndReadsInEveryLanguage) {
  const Brimwood::Lorekit::CaptionResource captions =
      Brimwood::Lorekit::readCaptionResource(readAll(kSample / "Resources/Strings.xml"), "Strings");
  ASSERT_GE(captions.captions.size(), 5u);
  auto table = localization::loadTranslationTable(kSample / localization::kTranslationsFile);
  ASSERT_TRUE(table) << table.error().message;

  for (const auto& [id, caption] : captions.captions) {
    SCOPED_TRACE(id);
    const std::string bytes = readAll(kSample / "Audio" / (std::string(id) + ".wav"));
    const engine::AudioDecodeResult decoded =
        engine::decodeWav({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, id);
    ASSERT_TRUE(decoded) << decoded.error;
    const std::vector<double> starts = phraseStarts(*decoded.clip);
    ASSERT_EQ(starts.size(), caption.text.size());
    for (size_t line = 0; line < caption.text.size(); ++line) {
      EXPECT_NEAR(caption.time[line], starts[line], 0.1) << "line " << line;
      for (const std::string_view language : localization::kLanguageKeys) {
        EXPECT_TRUE(localization::resolve(table.value(), language, caption.text[line]))
            << caption.text[line] << " in " << language;
      }
    }
  }
}

}  // namespace
