#include "engine/headless/scripted_input.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"

namespace engine {

Result<std::vector<InputStep>> loadInputTimeline(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{file + ": cannot be opened"};
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    return Error{file + ": not valid JSON (" + e.what() + ")"};
  }
  LoadContext context(file);
  std::vector<InputStep> steps;
  if (!document.is_array()) {
    context.fail("expected a list of input steps");
    return Error{context.report()};
  }
  for (size_t i = 0; i < document.size(); ++i) {
    auto scope = context.at(i);
    const auto& node = document[i];
    if (!node.is_object()) {
      context.fail("expected an object");
      continue;
    }
    InputStep step;
    int actions = 0;
    for (const auto& [key, value] : node.items()) {
      auto keyScope = context.at(key);
      if (key == "time") {
        float t = 0;
        if (FieldCodec<float>::load(t, value, context)) step.time = t;
      } else if (key == "frame") {
        int32_t f = 0;
        if (FieldCodec<int32_t>::load(f, value, context)) {
          if (f < 1) context.fail("frames count from 1");
          step.frame = static_cast<uint64_t>(f);
        }
      } else if (key == "tap") {
        step.kind = InputStep::Kind::Tap;
        FieldCodec<Vector2>::load(step.position, value, context);
        ++actions;
      } else if (key == "trigger") {
        step.kind = InputStep::Kind::Trigger;
        FieldCodec<std::string>::load(step.value, value, context);
        ++actions;
      } else if (key == "controller") {
        std::string id;
        if (FieldCodec<std::string>::load(id, value, context)) step.controller = id;
      } else if (key == "back") {
        step.kind = InputStep::Kind::Back;
        ++actions;
      } else {
        context.fail("unknown key \"" + key + "\"");
      }
    }
    if (!step.time && !step.frame) context.fail("a step needs a \"time\" or a \"frame\"");
    if (actions != 1) context.fail("a step does exactly one of \"tap\", \"trigger\", \"back\"");
    steps.push_back(std::move(step));
  }
  if (!context.ok()) return Error{context.report()};
  return steps;
}

ScriptedInput::ScriptedInput(std::vector<InputStep> steps, TriggerSender sendTrigger)
    : steps_(std::move(steps)), sendTrigger_(std::move(sendTrigger)), done_(steps_.size(), false) {}

void ScriptedInput::beforeFrame(World& world, uint64_t frame, double frameTime) {
  Input& input = world.input();
  if (releasePending_) {
    input.pointerHeld = false;
    input.pointerUp = true;
    releasePending_ = false;
  }
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (done_[i]) continue;
    const InputStep& step = steps_[i];
    const bool due = step.frame ? frame >= *step.frame : frameTime + 1e-6 >= *step.time;
    if (!due) continue;
    done_[i] = true;
    switch (step.kind) {
      case InputStep::Kind::Tap:
        input.pointerPosition = step.position;
        input.pointerHeld = true;
        input.pointerDown = true;
        releasePending_ = true;
        break;
      case InputStep::Kind::Trigger:
        if (sendTrigger_) sendTrigger_(step.value, step.controller);
        break;
      case InputStep::Kind::Back:
        input.backKeyDown = true;
        break;
    }
  }
}

}  // namespace engine
