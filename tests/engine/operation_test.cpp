/*
 * Checks that an animation event finds a method by name and hands it the right parameter. Listener
 * declares its methods as operations and writes down what each call received. The test sends
 * events through invokeOperation to a class derived from it and compares both the result and the
 * entry.
 */
#include "engine/reflection/operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/reflection/class_info.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace {

class Listener : public engine::Behaviour {
  ENGINE_CLASS(Listener, engine::Behaviour)
 public:
  std::vector<std::string> heard;
  void Bare() { heard.push_back("bare"); }
  void Text(const std::string& value) { heard.push_back("text " + value); }
  void Number(float value) { heard.push_back("number " + std::to_string(value)); }
  void Count(int value) { heard.push_back("count " + std::to_string(value)); }
  void Clip(engine::AudioClip* clip) { heard.push_back(clip ? "clip " + clip->name() : "no clip"); }
  void Whole(const engine::AnimationEvent& event) {
    heard.push_back("whole " + event.functionName + " " + event.stringParameter);
  }

  // The string is the name an event must carry; the method's own parameter type decides which of
  // the event's values it is given.
  static void DeclareFields(engine::FieldList<Listener>& fields) {
    fields.operation<&Listener::Bare>("Bare")
        .operation<&Listener::Text>("Text")
        .operation<&Listener::Number>("Number")
        .operation<&Listener::Count>("Count")
        .operation<&Listener::Clip>("Clip")
        .operation<&Listener::Whole>("Whole");
  }
};

class LoudListener : public Listener {
  ENGINE_CLASS(LoudListener, Listener)
};

}  // namespace

ENGINE_DEFINE_CLASS(Listener, "OperationTestListener")
ENGINE_DEFINE_CLASS(LoudListener, "OperationTestLoudListener")

namespace {

TEST(Operations, AnEventCallsTheOperationOfItsNameWithTheParameterItTakes) {
  engine::AudioClip clip;
  clip.setName("squeak");
  engine::Sprite notAClip;
  struct Case {
    engine::AnimationEvent event;
    bool found;
    const char* heard;
  };
  // After the name come the string, float, int and object values. Rows fill in values their
  // operation does not take, to show that these are ignored. A Sprite sent to Clip still counts as
  // found but arrives as null, while "bare" finds nothing because case matters.
  const Case cases[] = {
      {{"Bare", "ignored", 1, 2, {}}, true, "bare"},
      {{"Text", "hello", 1, 2, {}}, true, "text hello"},
      {{"Number", "", 0.5f, 2, {}}, true, "number 0.500000"},
      {{"Count", "", 0.5f, 7, {}}, true, "count 7"},
      {{"Clip", "", 0, 0, engine::Ref<engine::Object>(&clip)}, true, "clip squeak"},
      {{"Clip", "", 0, 0, engine::Ref<engine::Object>(&notAClip)}, true, "no clip"},
      {{"Whole", "voice", 0, 0, {}}, true, "whole Whole voice"},
      {{"bare", "", 0, 0, {}}, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event.functionName);
    // Made anew for each case, so heard holds the entries of one event only.
    LoudListener listener;  // the operations are its base's
    EXPECT_EQ(engine::invokeOperation(listener, c.event), c.found);
    if (c.heard) {
      EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard});
    } else {
      EXPECT_TRUE(listener.heard.empty());
    }
  }
}

}  // namespace
