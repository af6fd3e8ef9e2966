// The sample story played headless by the real program with its sound recorded: the trace
// shows each play and caption line at its frame, and the recording holds exactly the run's
// length of sound, with narration where the trace says it plays and silence once everything
// has ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_player.h"
#include "story/temp_story.h"

namespace {

using nlohmann::json;

constexpr double kFps = 30;
constexpr int kRate = 48000;

// A 32-bit float stereo WAV file as the player records it.
struct Recording {
  int format = 0;
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved

  std::size_t frames() const { return samples.size() / 2; }
  // Loudest sample between two times of the recording, in seconds.
  float peak(double from, double to) const {
    float loudest = 0;
    const auto first = static_cast<std::size_t>(from * rate) * 2;
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate) * 2);
    for (std::size_t i = first; i < last; ++i) loudest = std::max(loudest, std::abs(samples[i]));
    return loudest;
  }
};

std::optional<Recording> readRecording(const std::filesystem::path& file) {
  const std::string bytes = e2e::readFile(file);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto u16 = [&](std::size_t at) {
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.data() + at, 2);
    return v;
  };
  Recording recording;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = std::min<std::size_t>(u32(at + 4), bytes.size() - at - 8);
    if (id == "fmt ") {
      recording.format = u16(at + 8);
      recording.channels = u16(at + 10);
      recording.rate = static_cast<int>(u32(at + 12));
    } else if (id == "data") {
      recording.samples.resize(size / 4);
      std::memcpy(recording.samples.data(), bytes.data() + at + 8, recording.samples.size() * 4);
    }
    at += 8 + size + (size & 1);
  }
  return recording;
}

// The text the sample's translation table gives an id in a language (the last assignment).
std::string translation(const std::string& language, const std::string& id) {
  const json table =
      json::parse(e2e::readFile(e2e::sourcePath("stories/sample/Resources/Translations.json")));
  std::string text;
  for (const auto& pair : table["languages"][language]) {
    if (pair[0] == id) text = pair[1];
  }
  return text;
}

// "sound voice intro_narration", "caption WELCOME-TO-THE", "sound_stop music".
std::string describe(const json& record) {
  const std::string type = record["type"];
  if (type == "sound")
    return "sound " + record["channel"].get<std::string>() + " " +
           record["clip"].get<std::string>();
  if (type == "caption") return "caption " + record["line"].get<std::string>();
  return type + " " + record["channel"].get<std::string>();
}

class RecordedSampleStory : public testing::Test {
 protected:
  void play(const std::string& language = "en", const std::string& seconds = "15") {
    run = e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--seconds",
                          seconds, "--fps", "30", "--language", language, "--record-audio",
                          recordingFile.string()});
    ASSERT_FALSE(run.crashed) << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const auto& record : run.trace) {
      const std::string type = record.value("type", "");
      if (type == "sound" || type == "sound_stop" || type == "caption") sound.push_back(record);
    }
  }
  int64_t frameOfLog(const std::string& message) const {
    const auto record = run.log(message);
    return record ? (*record)["frame"].get<int64_t>() : -1;
  }
  int64_t frameOf(const std::string& description) const {
    for (const auto& record : sound) {
      if (describe(record) == description) return record["frame"].get<int64_t>();
    }
    return -1;
  }
  // When a sound started in `frame` begins in the recording: each frame's sound is rendered
  // after the frame, so the first frame's sound opens the file.
  static double heardFrom(int64_t frame) { return static_cast<double>(frame - 1) / kFps; }

  story_test::TempDir scratch{"sound-e2e"};
  std::filesystem::path recordingFile = scratch.path() / "heard.wav";
  e2e::PlayerRun run;
  std::vector<json> sound;
};

TEST_F(RecordedSampleStory, TracesEachPlayAndCaptionLineAtItsFrame) {
  play();
  std::vector<std::string> order;
  for (const auto& record : sound) order.push_back(describe(record));
  EXPECT_EQ(order, (std::vector<std::string>{
                       "sound music toyshop_music", "sound voice intro_narration",
                       "caption GOOD-MORNING,-LITTLE", "sound voice emporium_narration",
                       "caption LITTLE-BEAR-VISITS", "caption SO-MANY-TOYS", "sound effects chime",
                       "sound voice goodnight_narration", "sound_stop music",
                       "caption NOW-LET’S-PLAY", "sound voice bear_narration",
                       "caption LITTLE-BEAR-LOVES", "caption TAP-THE-SKY-2"}));

  const int64_t welcome = frameOfLog("Welcome to the Toy Emporium");
  const int64_t look = frameOfLog("Look at all the toys on the shelves");
  EXPECT_EQ(frameOf("sound music toyshop_music"), welcome);
  EXPECT_EQ(frameOf("sound voice intro_narration"), welcome);
  EXPECT_EQ(frameOf("caption GOOD-MORNING,-LITTLE"), welcome + 1);
  EXPECT_EQ(frameOf("sound voice emporium_narration"), look);
  EXPECT_EQ(frameOf("caption LITTLE-BEAR-VISITS"), look + 1);
  // The second line starts 2.25 s into the clip, when its phrase is spoken.
  EXPECT_NEAR(frameOf("caption SO-MANY-TOYS"), look + 68, 1);
  EXPECT_EQ(frameOf("sound effects chime"), frameOfLog("Time to play outside"));
  const int64_t goodnight = frameOf("sound voice goodnight_narration");
  EXPECT_EQ(frameOf("sound_stop music"), goodnight);
  EXPECT_EQ(frameOf("caption NOW-LET’S-PLAY"), goodnight + 1);

  for (const auto& record : sound) {
    if (record["type"] == "caption") {
      EXPECT_EQ(record["text"], translation("english", record["line"])) << record.dump();
    }
  }
  EXPECT_EQ(sound[0]["loop"], true);
  EXPECT_EQ(sound[0]["volume"], 0.4);
  EXPECT_EQ(sound[1]["loop"], false);
  EXPECT_EQ(sound[1]["volume"], 1.0);
}

TEST_F(RecordedSampleStory, CaptionsShowInTheLanguageAskedFor) {
  play("fr");
  int captions = 0;
  for (const auto& record : sound) {
    if (record["type"] != "caption") continue;
    ++captions;
    EXPECT_EQ(record["text"], translation("french", record["line"])) << record.dump();
    EXPECT_NE(record["text"], translation("english", record["line"])) << record.dump();
  }
  EXPECT_EQ(captions, 6);
  EXPECT_TRUE(run.log("This system is in French. ").has_value());
}

TEST_F(RecordedSampleStory, RecordsExactlyWhatWasHeard) {
  play("en", "18");
  const auto recording = readRecording(recordingFile);
  ASSERT_TRUE(recording.has_value()) << "no WAV file at " << recordingFile;
  EXPECT_EQ(recording->format, 3);  // IEEE float
  EXPECT_EQ(recording->channels, 2);
  EXPECT_EQ(recording->rate, kRate);
  EXPECT_EQ(recording->frames(), static_cast<std::size_t>(18 * kRate));

  // Speech (peaks above 0.4) stands out above the music (0.2 at volume 0.4).
  const double intro = heardFrom(frameOf("sound voice intro_narration"));
  const double shelves = heardFrom(frameOf("sound voice emporium_narration"));
  const double goodnight = heardFrom(frameOf("sound voice goodnight_narration"));
  const double chime = heardFrom(frameOf("sound effects chime"));
  EXPECT_GT(recording->peak(intro, intro + 0.5), 0.3f);
  EXPECT_GT(recording->peak(shelves, shelves + 0.5), 0.3f);
  EXPECT_GT(recording->peak(goodnight, goodnight + 0.5), 0.3f);
  EXPECT_GT(recording->peak(chime, chime + 0.05), 0.1f);
  // Between the intro narration's end (2.46 s) and the next scene only the music plays.
  EXPECT_LT(recording->peak(intro + 2.5, shelves - 0.05), 0.1f);
  EXPECT_GT(recording->peak(intro + 2.5, shelves - 0.05), 0.01f);
  // Once the bear's page's narration (5.30 s) has ended, with the music stopped and no one
  // tapping, there is silence.
  const double bear = heardFrom(frameOf("sound voice bear_narration"));
  EXPECT_GT(recording->peak(bear, bear + 0.5), 0.3f);
  EXPECT_EQ(recording->peak(bear + 5.35, 18.0), 0.0f);
}

TEST(RecordAudioOption, TheRecordingLastsFramesOverFpsAtAnyFrameRate) {
  story_test::TempDir scratch("sound-e2e-length");
  const auto file = scratch.path() / "heard.wav";
  const auto run =
      e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--frames", "100",
                      "--fps", "45", "--record-audio", file.string()},
                     false);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto recording = readRecording(file);
  ASSERT_TRUE(recording.has_value());
  EXPECT_EQ(recording->frames(), 106667u);  // 100 / 45 s at 48 kHz, rounded once, not per frame
}

TEST(RecordAudioOption, AFileThatCannotBeWrittenIsAUsageError) {
  const auto run =
      e2e::runPlayer({"play", e2e::sourcePath("stories/sample"), "--headless", "--frames", "2",
                      "--record-audio", "/nonexistent-folder/heard.wav"},
                     false);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("/nonexistent-folder/heard.wav"), std::string::npos) << run.err;
}

}  // namespace
