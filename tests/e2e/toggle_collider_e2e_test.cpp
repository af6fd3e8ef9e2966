// A script switches a 2-D collider off and on again: the object cannot be tapped meanwhile,
// its inactivity hint hides, and both come back with the collider.

#include <gtest/gtest.h>

#include <string>

#include "e2e/run_player.h"

namespace {

// The bear at the world's origin can be tapped (it sends "bear-tapped") and shows its hint
// while it can; the hint's looping clip traces an event every tenth of a second while it
// shows. The script switches the bear's collider off, waits a second, switches it on again
// and waits for the tap.
void writeBearStory(const story_test::TempDir& story) {
  story.write({
      {"story.json", R"({"title": "Touch the Bear Again", "scenes": ["01_Bear"]})"},
      {"scenes/01_Bear.json", R"({"objects": [
        {"name": "Main Camera", "transform": {"localPosition": [0, 0, -10]},
         "components": [{"class": "Camera", "orthographicSize": 5}]},
        {"name": "Controller", "components": [{"class": "LorekitController", "identifier": "bear",
          "allSequences": [{"sequence": "bear-sequence", "behavior": "DontDestroy"}]}]},
        {"name": "Bear Sequence", "components": [{"class": "LorekitSequence",
          "$id": "bear-sequence", "assetGUID": "bear",
          "cachedObjects": {"keyList": ["collider-off", "collider-on"],
            "valueList": [{"keyList": ["bear"], "valueList": ["bear"]},
                          {"keyList": ["bear"], "valueList": ["bear"]}]}}]},
        {"name": "Bear", "id": "bear", "components": [
          {"class": "BoxCollider2D", "size": [2, 2]},
          {"class": "LorekitTriggerOnClick", "aValue": "bear-tapped"},
          {"class": "InactivityIndicator", "indicator": "hint"}]},
        {"name": "Hint", "id": "hint", "components": [
          {"class": "Animator", "controller": "Animations/hint.controller.json"}]}
      ]})"},
      {"Animations/hint.controller.json", R"({"states": [
        {"name": "pulse", "clip": "Animations/pulse.anim.json"}]})"},
      {"Animations/pulse.anim.json", R"({"length": 0.1, "loop": true,
        "events": [{"time": 0, "functionName": "Pulse"}]})"},
      {"Resources/Lorekit/bear_Resource.json", R"({"scriptEvents": [
        {"class": "ToggleComponent", "eventGuid": "collider-off",
         "targetGameObject": {"name": "bear", "referenceType": "Reference", "dictionaryName": ""},
         "componentName": "BoxCollider2D", "value": false},
        {"class": "WaitForSeconds", "eventGuid": "untouchable", "secondsToWait": 1},
        {"class": "ToggleComponent", "eventGuid": "collider-on",
         "targetGameObject": {"name": "bear", "referenceType": "Reference", "dictionaryName": ""},
         "componentName": "BoxCollider2D", "value": true},
        {"class": "WaitForString", "eventGuid": "wait-for-tap", "stringToWaitFor": "bear-tapped"},
        {"class": "TestDebugLog", "eventGuid": "tapped", "message": "The bear was tapped"}]})"},
  });
}

TEST(ToggleCollider2D, AScriptSwitchesTheColliderOffAndOnAndTheHintFollowsIt) {
  story_test::TempDir story("toggle-collider");
  writeBearStory(story);
  const auto input = story.write("input.json", R"([
    {"time": 0.5, "units": "world", "tap": [0, 0]},
    {"time": 1.5, "units": "world", "tap": [0, 0]}
  ])");
  const auto run = e2e::runPlayer(
      {"play", story.path().string(), "--headless", "--seconds", "2.5", "--input", input.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(run.log("BoxCollider2D is not a behaviour and cannot be enabled or disabled"));

  // Only the tap after the collider came back reaches the bear, and the script goes on.
  const auto presses = run.ofType("pointer_down");
  ASSERT_EQ(presses.size(), 1u) << run.err;
  EXPECT_NEAR(presses[0]["time"].get<double>(), 1.5, 0.05);
  const auto triggers = run.ofType("trigger");
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0]["value"], "bear-tapped");
  const auto tapped = run.log("The bear was tapped");
  ASSERT_TRUE(tapped);
  EXPECT_EQ((*tapped)["frame"], presses[0]["frame"].get<int64_t>() + 1) << "on the release";

  // The hint's clip runs only while the hint shows: not while the collider is off.
  int whileOff = 0, afterOn = 0;
  for (const auto& pulse : run.ofType("animation_event")) {
    const double time = pulse["time"];
    if (time > 0.1 && time < 0.95) ++whileOff;
    if (time > 1.1 && time < 1.45) ++afterOn;
  }
  EXPECT_EQ(whileOff, 0);
  EXPECT_GE(afterOn, 3) << "the hint shows again once the collider is back";
}

}  // namespace
