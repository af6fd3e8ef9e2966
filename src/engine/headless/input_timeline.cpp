/*
 * Turns a JSON list into input steps, carrying on after most mistakes so that one report can name
 * several. loadInputTimeline reads and parses the file and passes each object to loadStep, which
 * dispatches on the keys and leaves nested values to the helpers above it. They fill the step in
 * place and report through the shared LoadContext instead of a return value, so a step may be half
 * filled until the context is checked at the end. The caller gets either the complete list or an
 * error, never a partial list.
 */
#include "engine/headless/input_timeline.h"

#include <nlohmann/json.hpp>

#include "engine/reflection/class_info.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"

namespace engine {
namespace {

// Used both for a step with no action and for one with several. A new action key in loadStep must
// be added here too; "controller" and "units" are absent because they only qualify an action.
constexpr const char* kOneAction =
    "a step does exactly one of \"tap\", \"trigger\", \"back\", \"down\", \"move\", \"up\", "
    "\"drag\", \"touches\", \"pinch\", \"acceleration\", \"shake\", \"tilt\", "
    "\"orientation\"";

// The start goes into the step's position, the field a tap uses, so "units" covers it in the same
// way.
void loadDrag(InputStep& step, const nlohmann::json& value, LoadContext& context) {
  if (!value.is_object()) {
    context.fail("expected {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}");
    return;
  }
  for (const auto& [key, part] : value.items()) {
    // The scope ties failures in this pass to the key, so it has to stay alive until the pass
    // ends.
    auto scope = context.at(key);
    if (key == "from") {
      FieldCodec<Vector2>::load(step.position, part, context);
    } else if (key == "to") {
      FieldCodec<Vector2>::load(step.to, part, context);
    } else if (key == "seconds") {
      if (FieldCodec<float>::load(step.seconds, part, context) && step.seconds < 0)
        context.fail("a drag cannot take less than 0 seconds");
    } else {
      context.fail("unknown key \"" + key + "\"");
    }
  }
  // Missing keys are looked for after the loop, so a misspelt "second" gives two messages: the
  // unknown key, and the "seconds" that is needed.
  for (const char* needed : {"from", "to", "seconds"}) {
    if (!value.contains(needed)) context.fail(std::string("a drag needs \"") + needed + "\"");
  }
}

void loadPinch(InputStep& step, const nlohmann::json& value, LoadContext& context) {
  if (!value.is_object()) {
    context.fail("expected {\"center\": [x, y], \"from\": d, \"to\": d, \"seconds\": s}");
    return;
  }
  // The range is tested only once a number has loaded, so a value of the wrong type gets no second
  // message about its range. Zero is allowed: the fingers may start or end at the same point.
  const auto spread = [&](float& into, const nlohmann::json& part) {
    if (FieldCodec<float>::load(into, part, context) && !(into >= 0))
      context.fail("a finger distance cannot be less than 0");
  };
  for (const auto& [key, part] : value.items()) {
    auto scope = context.at(key);
    if (key == "center") {
      FieldCodec<Vector2>::load(step.position, part, context);
    } else if (key == "from") {
      spread(step.fromSpread, part);
    } else if (key == "to") {
      spread(step.toSpread, part);
    } else if (key == "seconds") {
      // Written as a negated >= so that NaN, which fails every comparison, is refused as well.
      if (FieldCodec<float>::load(step.seconds, part, context) && !(step.seconds >= 0))
        context.fail("a pinch cannot take less than 0 seconds");
    } else {
      context.fail("unknown key \"" + key + "\"");
    }
  }
  for (const char* needed : {"center", "from", "to", "seconds"}) {
    if (!value.contains(needed)) context.fail(std::string("a pinch needs \"") + needed + "\"");
  }
}

void loadShake(InputStep& step, const nlohmann::json& value, LoadContext& context) {
  if (!value.is_object()) {
    context.fail("expected {\"strength\": g, \"seconds\": s}");
    return;
  }
  for (const auto& [key, part] : value.items()) {
    auto scope = context.at(key);
    if (key == "strength") {
      if (FieldCodec<float>::load(step.strength, part, context) && !(step.strength >= 0))
        context.fail("a shake's strength cannot be less than 0");
    } else if (key == "seconds") {
      if (FieldCodec<float>::load(step.seconds, part, context) && !(step.seconds >= 0))
        context.fail("a shake cannot take less than 0 seconds");
    } else {
      context.fail("unknown key \"" + key + "\"");
    }
  }
  for (const char* needed : {"strength", "seconds"}) {
    if (!value.contains(needed)) context.fail(std::string("a shake needs \"") + needed + "\"");
  }
}

void loadOrientation(InputStep& step, const nlohmann::json& value, LoadContext& context) {
  std::string name;
  if (!FieldCodec<std::string>::load(name, value, context)) return;
  for (ScreenOrientation orientation :
       {ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
        ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown}) {
    // The match is exact, including case, against the same names that the display writes to its
    // trace.
    if (name == orientationName(orientation)) {
      step.orientation = orientation;
      return;
    }
  }
  // These names are written out by hand, so they must change together with orientationName.
  context.fail(
      "an orientation is \"landscape-left\", \"landscape-right\", \"portrait\" or "
      "\"portrait-upside-down\", not \"" +
      name + "\"");
}

// Lists the kinds whose coordinates can be pixels or world units. A new kind with positions has to
// be added, or loadStep will refuse "units" on it.
bool hasPositions(InputStep::Kind kind) {
  using K = InputStep::Kind;
  return kind == K::Tap || kind == K::Down || kind == K::Move || kind == K::Up || kind == K::Drag ||
         kind == K::Touches || kind == K::Pinch;
}

InputStep loadStep(const nlohmann::json& node, LoadContext& context) {
  InputStep step;
  // Actions are counted, not just noted, because a later action key overwrites the kind of an
  // earlier one: a step with "tap" and "back" ends with a count of 2 and is refused.
  int actions = 0;
  bool unitsGiven = false;
  const auto action = [&](InputStep::Kind kind) {
    step.kind = kind;
    ++actions;
  };
  for (const auto& [key, value] : node.items()) {
    auto keyScope = context.at(key);
    if (key == "time") {
      float t = 0;
      // Stays unset when the value does not load, so such a step can also draw the message about a
      // missing time or frame.
      if (FieldCodec<float>::load(t, value, context)) step.time = t;
    } else if (key == "frame") {
      // Read as a signed number so that a negative frame reaches the check below instead of
      // wrapping to a huge one. A frame under 1 is still stored, but the failure discards the
      // whole list.
      int32_t f = 0;
      if (FieldCodec<int32_t>::load(f, value, context)) {
        if (f < 1) context.fail("frames count from 1");
        step.frame = static_cast<uint64_t>(f);
      }
    } else if (key == "tap" || key == "down" || key == "move" || key == "up") {
      // These four share one value shape, [x, y], and differ only in kind.
      action(key == "tap"    ? InputStep::Kind::Tap
             : key == "down" ? InputStep::Kind::Down
             : key == "move" ? InputStep::Kind::Move
                             : InputStep::Kind::Up);
      FieldCodec<Vector2>::load(step.position, value, context);
    } else if (key == "drag") {
      action(InputStep::Kind::Drag);
      loadDrag(step, value, context);
    } else if (key == "acceleration" || key == "tilt") {
      action(key == "tilt" ? InputStep::Kind::Tilt : InputStep::Kind::Acceleration);
      FieldCodec<Vector3>::load(step.motion, value, context);
    } else if (key == "shake") {
      action(InputStep::Kind::Shake);
      loadShake(step, value, context);
    } else if (key == "orientation") {
      action(InputStep::Kind::Orientation);
      loadOrientation(step, value, context);
    } else if (key == "pinch") {
      action(InputStep::Kind::Pinch);
      loadPinch(step, value, context);
    } else if (key == "touches") {
      action(InputStep::Kind::Touches);
      FieldCodec<std::vector<Vector2>>::load(step.touches, value, context);
    } else if (key == "trigger") {
      action(InputStep::Kind::Trigger);
      FieldCodec<std::string>::load(step.value, value, context);
    } else if (key == "controller") {
      std::string id;
      if (FieldCodec<std::string>::load(id, value, context)) step.controller = id;
    } else if (key == "back") {
      // A step does one thing, so "back" only ever says that it presses back.
      action(InputStep::Kind::Back);
      // Compared as JSON, so false, 1 and "true" are all refused.
      if (value != true) context.fail("\"back\" must be true");
    } else if (key == "units") {
      unitsGiven = true;
      std::string units;
      if (FieldCodec<std::string>::load(units, value, context)) {
        // "pixels" is accepted without a change, since it is the default.
        if (units == "world") {
          step.worldUnits = true;
        } else if (units != "pixels") {
          context.fail("units are \"pixels\" or \"world\", not \"" + units + "\"");
        }
      }
    } else {
      context.fail("unknown key \"" + key + "\"");
    }
  }
  if (!step.time && !step.frame) context.fail("a step needs a \"time\" or a \"frame\"");
  // Checked after the loop, as the count is final only when all keys have been seen.
  if (actions != 1) context.fail(kOneAction);
  // With no action or several, the kind is just the default or the last one met, so judging the
  // units by it would mislead. The check waits until here because "units" may be met before or
  // after the action.
  if (actions == 1 && unitsGiven && !hasPositions(step.kind)) {
    // The loop's scope for this key has ended, so it is opened again to place the message.
    auto scope = context.at("units");
    context.fail("only steps with positions take units");
  }
  return step;
}

}  // namespace

Result<std::vector<InputStep>> loadInputTimeline(const std::string& file) {
  auto text = readLimitedFile(file, file, kInputTimelineLimit);
  if (!text) return text.error();
  auto parsed = parseJsonDocument(text.value(), file);
  if (!parsed) return parsed.error();
  // A reference into the parsed document, so that result must outlive the loop below.
  const nlohmann::json& document = *parsed.value();
  LoadContext context(file);
  std::vector<InputStep> steps;
  if (!document.is_array()) {
    context.fail("expected a list of input steps");
    return Error{context.report()};
  }
  for (size_t i = 0; i < document.size(); ++i) {
    auto scope = context.at(i);
    if (!document[i].is_object()) {
      context.fail("expected an object");
      // Skips just this entry; the failure already rules out success, but later steps are still
      // checked.
      continue;
    }
    steps.push_back(loadStep(document[i], context));
  }
  // One failure anywhere rejects the file. An empty list is valid and gives no steps; otherwise
  // they keep the file's order and are not sorted by time.
  if (!context.ok()) return Error{context.report()};
  return steps;
}

}  // namespace engine
