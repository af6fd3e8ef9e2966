// Captions played through the sound manager, on a fixed step of 0.25 s so that the lines'
// frames are exact: a clip started in frame k shows its line at 0 s in frame k + 1, at 1.5 s
// in frame k + 6 and at 3 s in frame k + 12.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/lorekit_sound_manager.h"
#include "audio/sound_test_world.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "localization/device_language_override.h"
#include "localization/localization.h"
#include "story/temp_story.h"

namespace {

using engine::LogLevel;
using sound_test::manager;
using sound_test::SoundTestWorld;

// Timings belong to the lines from the second on, as the first is due at 0 s: three lines carry
// two numbers. "Just a line" has no entry in the translation table below, so it stands for text
// shown as written.
const char* const kCaptions = R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string id="VO_Intro" timings="1.5 3">WELCOME-TO-THE
LOOK-AT-ALL
Just a line</string>
  <string id="VO_Tap">TAP-THE-BEAR</string>
  <string id="VO_Tap" timings="9">ignored
because the first VO_Tap counts</string>
</resources>)";

localization::TranslationTable table() {
  return {{"english",
           {{"WELCOME-TO-THE", "Welcome to the Toy Emporium!"},
            {"LOOK-AT-ALL", "Look at all the toys…"},
            {"TAP-THE-BEAR", "Tap the bear."}}},
          {"french",
           {{"WELCOME-TO-THE", "Bienvenue\u00a0!"},
            {"LOOK-AT-ALL", "Regarde tous ces jouets…"},
            {"TAP-THE-BEAR", "Touche l’ours."}}}};
}

class Captions : public testing::Test {
 protected:
  Captions() {
    localization_test::useTranslations(sound.runtime, table());
    // The captions have to be in place before the first manager() call, because the manager reads
    // them once, when it is made.
    auto strings = std::make_unique<engine::TextAsset>();
    strings->text = kCaptions;
    sound.world.resources().add("Strings", std::move(strings));
  }

  engine::Text* addTextBox(const std::string& name = "Captions") {
    engine::GameObject* object = sound.world.createObject(name);
    // The box is found by this tag, so tests may give the object another name.
    object->setTag("ClosedCaptioning");
    return object->AddComponent<engine::Text>();
  }

  // Steps `count` frames and notes the caption box's text after each.
  std::vector<std::string> watch(int count) {
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i) {
      sound.frame();
      shown.push_back(box->text());
    }
    return shown;
  }

  void play(engine::AudioClip* clip) {
    // The sound starts inside a frame, and play() uses up that frame. In a new world it is frame
    // 1, and the frame numbers in the tests count from there.
    sound.frameWith([=] { manager().PlaySound(clip, "voice", false, 1.0f); });
  }

  // Must stay first: the text box and the clips below are made in its world.
  SoundTestWorld sound;
  engine::Text* box = addTextBox();
  engine::AudioClip* intro = sound.constantClip("VO_Intro", 0.5f, 4.0f);
  engine::AudioClip* tap = sound.constantClip("VO_Tap", 0.5f, 1.0f);
  engine::AudioClip* uncaptioned = sound.constantClip("VO_Other", 0.5f, 1.0f);
};

const std::string kWelcome = "Welcome to the Toy Emporium!";
const std::string kLook = "Look at all the toys…";

TEST_F(Captions, LinesShowAtTheirTimesAndTheLastOneStays) {
  play(intro);
  EXPECT_EQ(box->text(), "");  // a delay of 0 still waits for the next frame
  const std::vector<std::string> shown = watch(14);
  std::vector<std::string> expected(14);
  for (int i = 0; i < 14; ++i) {
    // Frame 1 went to play(), so element i belongs to frame i + 2. The second line is due after
    // 1.5 s, six steps later in frame 7, and the third after 3 s, twelve steps later in frame 13.
    const int frame = i + 2;
    expected[i] = frame < 7 ? kWelcome : frame < 13 ? kLook : "Just a line";
  }
  EXPECT_EQ(shown, expected);
}

TEST_F(Captions, ANewCaptionCancelsTheLinesNotYetShown) {
  play(intro);
  sound.frames(3);
  play(tap);  // frame 5, one second into the first caption
  // Only the one line of VO_Tap is left in the list; the intro's three are gone.
  EXPECT_EQ(manager().ccCoroutines.size(), 1u);
  // These are frames 6 to 17, which take in frames 7 and 13, where the cancelled lines would have
  // appeared.
  const std::vector<std::string> shown = watch(12);
  EXPECT_EQ(shown, std::vector<std::string>(12, "Tap the bear."));
}

TEST_F(Captions, AnUncaptionedClipLeavesTheCaptionRunning) {
  play(intro);
  sound.frames(2);
  play(uncaptioned);
  // Ends in frame 7, where the intro's second line is due: 1 + 2 + 1 + 3 frames.
  sound.frames(3);
  EXPECT_EQ(box->text(), kLook);
  // The list still holds all three of the intro's lines, the two already shown included.
  EXPECT_EQ(manager().ccCoroutines.size(), 3u);
}

TEST_F(Captions, StoppingTheSoundDoesNotStopItsCaption) {
  play(intro);
  manager().StopSoundEffect("voice");
  // Ends in frame 7, so the second line appears although its sound was stopped right after frame
  // 1.
  sound.frames(6);
  EXPECT_EQ(box->text(), kLook);
}

TEST_F(Captions, LinesFollowTheCurrentLanguageAndOtherLinesShowLiterally) {
  // Takes the place of the translations the fixture set up, now with French as the language.
  localization_test::useTranslations(sound.runtime, table(), "french");
  engine::LogCapture log(sound.runtime.log());
  play(intro);
  sound.frame();
  EXPECT_EQ(box->text(), "Bienvenue\u00a0!");
  // Ends in frame 13, where the third line is due. The French table has no entry for it either, so
  // the text itself is shown and the miss is logged at Info level.
  sound.frames(11);
  EXPECT_EQ(box->text(), "Just a line");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Localization->id: Just a line"));
}

TEST_F(Captions, TheTextBoxIsLookedForUntilOneIsFound) {
  sound.world.destroy(box->gameObject());
  play(intro);  // no box: the first line shows nowhere
  sound.frame();
  box = addTextBox("Later Captions");
  // Frames 3 to 7, the last being the one where the second line is due.
  sound.frames(5);
  EXPECT_EQ(box->text(), "");  // the second line was due, but nothing had looked for the box
  // Asking for the manager makes it look for a text box again while it has none. Without this call
  // the third line, due in frame 13, would show nowhere too.
  manager();
  sound.frames(6);
  EXPECT_EQ(box->text(), "Just a line");
}

TEST_F(Captions, ALineDueAfterASceneChangeGoesToTheNewScenesBox) {
  play(intro);
  sound.frame();
  ASSERT_TRUE(sound.world.loadSceneNow("02_Emporium"));
  // The earlier box went with its scene, so the fixture's pointer has to be set to a new one.
  box = addTextBox();
  // Lets the manager find the new box before the second line falls due in frame 7.
  manager();
  sound.frames(5);
  EXPECT_EQ(box->text(), kLook);
}

TEST_F(Captions, ChunkPlaysStartTheCaptionOnceFromItsFirstLine) {
  // Playback begins 2 s into the clip, yet the caption starts at its first line: the delays run
  // from the moment of the play and not from the position in the clip.
  sound.frameWith([&] { manager().PlaySound(intro, "voice", true, 2.0f, 2.5f, 1.0f); });
  sound.frame();
  EXPECT_EQ(box->text(), kWelcome);
  sound.frames(5);  // four loop passes later the caption has gone on, not started over
  EXPECT_EQ(box->text(), kLook);
}

TEST_F(Captions, TheTraceRecordsEachLineShown) {
  sound_test::TraceRecorder trace(sound.runtime, {"caption"});
  play(intro);
  // Twelve frames after the play's own reach frame 13, where the last line is due.
  sound.frames(12);
  ASSERT_EQ(trace.records.size(), 3u);
  EXPECT_EQ(trace.records[0]["frame"], 2);
  // "line" holds the text from the caption resource and "text" what it became after translation.
  EXPECT_EQ(trace.records[0]["line"], "WELCOME-TO-THE");
  EXPECT_EQ(trace.records[0]["text"], kWelcome);
  EXPECT_EQ(trace.records[1]["frame"], 7);
  EXPECT_EQ(trace.records[2]["frame"], 13);
  EXPECT_EQ(trace.records[2]["text"], "Just a line");
}

TEST(CaptionLoading, TheResourceIsReadOnceWhenTheManagerIsMadeAndItsLinesAreLogged) {
  story_test::TempDir story("captions");
  // The "1,5" of caption "b" does not read as a number because of its comma. That drops the whole
  // caption with a warning, while "a" is kept.
  story.write("Resources/Strings.xml",
              "<r><string id=\"a\">x</string><string id=\"b\" timings=\"1,5\">y\nz</string></r>");
  SoundTestWorld sound;
  sound.world.resources().setRoot(story.path());
  engine::LogCapture log(sound.runtime.log());
  manager();
  // The second call must add no log lines; reading the resource again would make the count below
  // larger than 2.
  manager();
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], (engine::LogLine{LogLevel::Info, "Read"}));
  EXPECT_EQ(log.lines()[1].level, LogLevel::Warning);
  // Named by its place in the story, as every story file is.
  EXPECT_EQ(log.lines()[1].message.rfind("Resources/Strings.xml: caption \"b\" skipped", 0), 0u)
      << log.lines()[1].message;
  EXPECT_EQ(manager().ccMap.size(), 1u);
  EXPECT_EQ(manager().ccMap.count("a"), 1u);
}

TEST(CaptionLoading, WithoutACaptionResourceThereAreNoCaptionsAndNothingIsLogged) {
  SoundTestWorld sound;
  engine::LogCapture log(sound.runtime.log());
  // This call makes the manager and with it tries to load the captions, after the log capture has
  // begun.
  EXPECT_TRUE(manager().ccMap.empty());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
