/*
 * Loads a sequence from a JSON script of six actions and reads the fields back from the running
 * events, fetched by their position in the array. Each lookup names the expected type and is
 * asserted non-null before its fields are read. The test itself never steps a frame, so it covers
 * loading and not what the actions do to a scene.
 */
#include <gtest/gtest.h>

#include "lorekit/actions/animator_trigger.h"
#include "lorekit/actions/find_game_object.h"
#include "lorekit/actions/get_component.h"
#include "lorekit/actions/set_text_ui.h"
#include "lorekit/actions/toggle_component.h"
#include "lorekit/actions/toggle_game_object.h"
#include "lorekit/sequence_fixture.h"

namespace {

using namespace Brimwood::Lorekit;
using RefType = LorekitEvent::ReferenceType;

// Script files name the actions and their parameters; the running clones carry them, with
// references held by the clone itself.
TEST(ActionScriptFields, LoadFromScriptFilesIntoTheRunningClones) {
  sequence_test::SequenceFixture fx;
  // Array order matters: the index passed to fx.event below is the position in this list, so an
  // entry inserted at the front would shift all six lookups. Only the first entry sets an
  // eventGuid.
  fx.startJson(R"([
    {"class": "AnimatorTrigger", "eventGuid": "a",
     "targetAnimator": {"name": "bear", "referenceType": "Reference"}, "triggerName": "Wave"},
    {"class": "FindGameObject", "gameObjectName": "Lamp", "key": "lamp"},
    {"class": "GetComponent", "targetGameObject": {"name": "sign"}, "componentName": "Text",
     "key": "label"},
    {"class": "SetTextUI", "text": {"referenceType": "Dictionary", "dictionaryName": "label"},
     "value": "Hi"},
    {"class": "ToggleComponent", "targetGameObject": {"name": "door"},
     "componentName": "BoxCollider", "value": true},
    {"class": "ToggleGameObject", "targetGameObject": {"name": "lamp"}, "value": true}
  ])");

  auto* animatorTrigger = fx.event<AnimatorTrigger>(0);
  ASSERT_NE(animatorTrigger, nullptr);
  EXPECT_EQ(animatorTrigger->eventGuid, "a");
  EXPECT_EQ(animatorTrigger->targetAnimator.name, "bear");
  // Pointer identity is the point here: a reference still paired with the event it was copied from
  // would have equal fields and yet fail.
  EXPECT_EQ(animatorTrigger->targetAnimator.pairedEvent.get(), animatorTrigger);
  EXPECT_EQ(animatorTrigger->triggerName, "Wave");

  auto* findGameObject = fx.event<FindGameObject>(1);
  ASSERT_NE(findGameObject, nullptr);
  EXPECT_EQ(findGameObject->gameObjectName, "Lamp");
  EXPECT_EQ(findGameObject->key, "lamp");

  auto* getComponent = fx.event<GetComponent>(2);
  ASSERT_NE(getComponent, nullptr);
  EXPECT_EQ(getComponent->targetGameObject.name, "sign");
  EXPECT_EQ(getComponent->componentName, "Text");
  EXPECT_EQ(getComponent->key, "label");

  auto* setTextUI = fx.event<SetTextUI>(3);
  ASSERT_NE(setTextUI, nullptr);
  // A Dictionary reference is looked up by key, so dictionaryName takes the place of name. "label"
  // is the key that the GetComponent entry above files under.
  EXPECT_EQ(setTextUI->text.referenceType, RefType::Dictionary);
  EXPECT_EQ(setTextUI->text.dictionaryName, "label");
  EXPECT_EQ(setTextUI->text.pairedEvent.get(), setTextUI);
  EXPECT_EQ(setTextUI->value, "Hi");

  auto* toggleComponent = fx.event<ToggleComponent>(4);
  ASSERT_NE(toggleComponent, nullptr);
  EXPECT_EQ(toggleComponent->targetGameObject.name, "door");
  EXPECT_EQ(toggleComponent->componentName, "BoxCollider");
  EXPECT_TRUE(toggleComponent->value);

  auto* toggleGameObject = fx.event<ToggleGameObject>(5);
  ASSERT_NE(toggleGameObject, nullptr);
  EXPECT_EQ(toggleGameObject->targetGameObject.name, "lamp");
  EXPECT_TRUE(toggleGameObject->value);
}

}  // namespace
