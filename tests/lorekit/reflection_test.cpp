/*
 * Exercises access to fields and properties by name: values read and written through Reflection
 * are compared with the C++ members themselves. The last test covers the failures, where the kind
 * of error and its text are both part of what callers can rely on.
 */
#include <gtest/gtest.h>

#include "lorekit/actions/test_debug_log.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/reflection.h"
#include "lorekit/triggers/wait_for_seconds.h"

namespace {

using namespace Brimwood::Lorekit;

TEST(Reflection, ReadsAndWritesFieldsOfTheClassAndItsBasesByName) {
  WaitForSeconds wait;
  wait.secondsToWait = 2.5f;
  wait.eventGuid = "pause";
  EXPECT_EQ(Reflection::GetPrivateFieldValue<float>(&wait, "secondsToWait"), 2.5f);
  EXPECT_EQ(Reflection::GetPrivateFieldValue<std::string>(&wait, "eventGuid"), "pause");  // base
  Reflection::SetPrivateFieldValue<float>(&wait, "elapsedTime", 1.0f);  // run-time field
  EXPECT_EQ(wait.elapsedTime, 1.0f);
  EXPECT_EQ(Reflection::GetPrivateFieldValue<LorekitEvent::EventType>(&wait, "eventType"),
            LorekitEvent::EventType::Trigger);
  // The container is a plain nested struct rather than an event, and its fields are reached by
  // name in the same way.
  LorekitController::SequenceContainer container;
  Reflection::SetPrivateFieldValue<bool>(&container, "instantiate", true);
  EXPECT_TRUE(container.instantiate);
}

TEST(Reflection, EmptyValuesComeBackEmpty) {
  LorekitController controller;
  // One default container whose reference was never set: reading it gives back an empty reference
  // instead of throwing.
  controller.allSequences.resize(1);
  auto empty = Reflection::GetPrivateFieldValue<engine::Ref<LorekitSequence>>(
      &controller.allSequences[0], "sequence");
  EXPECT_FALSE(empty);
}

TEST(Reflection, PropertiesAreLookedUpOnTheOwnClassOnly) {
  engine::Transform transform;
  Reflection::SetPrivatePropertyValue<engine::Vector3>(&transform, "position", {1, 2, 3});
  // The write goes through the property and lands in localPosition, as this transform stands alone
  // without a parent.
  EXPECT_EQ(transform.localPosition, (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(Reflection::GetPrivatePropertyValue<engine::Vector3>(&transform, "position").y, 2);
}

TEST(Reflection, ErrorsNameTheArgumentAndTheClass) {
  TestDebugLog log;
  try {
    Reflection::GetPrivateFieldValue<std::string>(&log, "nope");
    // FAIL() returns from the test, so a missing error cannot slip on to the checks below.
    FAIL() << "no error";
  } catch (const ArgumentOutOfRangeError& e) {
    // The argument is called "propName" even when a field was looked up.
    EXPECT_EQ(e.paramName(), "propName");
    EXPECT_STREQ(e.what(), "Field nope was not found in Type Brimwood.Lorekit.TestDebugLog");
  }
  try {
    // "message" exists as a field, yet the property lookup does not fall back to it.
    Reflection::GetPrivatePropertyValue<int>(&log, "message");
    FAIL() << "no error";
  } catch (const ArgumentOutOfRangeError& e) {
    EXPECT_STREQ(e.what(), "Property message was not found in Type Brimwood.Lorekit.TestDebugLog");
  }
  TestDebugLog* none = nullptr;
  try {
    Reflection::GetPrivateFieldValue<std::string>(none, "message");
    FAIL() << "no error";
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName(), "obj");
  }
  // The field is found this time, but it holds a string, so asking for an int is a cast error and
  // not a lookup error.
  EXPECT_THROW(Reflection::GetPrivateFieldValue<int>(&log, "message"), InvalidCastError);
}

}  // namespace
