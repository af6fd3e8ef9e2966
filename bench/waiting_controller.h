/*
 * Puts a one-event script into a world's resources and ties a new sequence and controller to it
 * through a single name.
 */
#pragma once

// A controller for the benchmarks: its only sequence waits for a value that never comes.

#include <memory>
#include <string>

#include "engine/scene/world.h"
#include "lorekit/lorekit_controller.h"
#include "lorekit/lorekit_script_data.h"
#include "lorekit/triggers/wait_for_string.h"

inline Brimwood::Lorekit::LorekitController* addWaitingController(engine::World& world,
                                                                  const std::string& name) {
  using namespace Brimwood::Lorekit;
  auto script = std::make_unique<LorekitScriptData>();
  auto wait = std::make_unique<WaitForString>();
  // Must differ from the "tap" that dispatch_bench.cpp broadcasts, or the waits would end during
  // the measurement.
  wait->stringToWaitFor = "never";
  script->scriptEvents.push_back(std::move(wait));
  // The path is built from the same string that assetGUID receives below, so change both together.
  world.resources().add(scriptResourcePath(name), std::move(script));
  auto* sequence = world.createObject(name)->AddComponent<LorekitSequence>();
  sequence->assetGUID = name;
  auto* controller = world.createObject("controller")->AddComponent<LorekitController>();
  controller->identifier = name;
  controller->allSequences = {{sequence}};
  return controller;
}
