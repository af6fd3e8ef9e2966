// Placements no screen can show: a position, scale or size that is not a finite number or lies
// far beyond any screen (a `localPosition` of 3e38 would overflow every pixel the renderer
// works out). The limits are generous: a story's coordinates are pixels or world units.

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "player/check_passes.h"

namespace lorekit_player {
namespace {

using nlohmann::json;

// One row of a limit table: `field` is both the key looked up and a part of the reported pointer,
// `low` and `high` are themselves allowed, and `what` opens the message.
struct PlacementLimit {
  const char* field;
  double low;
  double high;
  const char* what;
};

constexpr double kMaxPosition = 1'000'000;
constexpr double kMaxScale = 10'000;
constexpr double kMaxSize = 100'000;

// Both ranges reach as far below zero as above, so a negative scale passes; the layout pass takes
// its absolute value.
constexpr PlacementLimit kTransformLimits[] = {
    {"localPosition", -kMaxPosition, kMaxPosition, "a position"},
    {"localScale", -kMaxScale, kMaxScale, "a scale"},
};
// A size of 0 passes, which the layout pass takes as a text without a box of its own, while -1 is
// reported.
constexpr PlacementLimit kComponentLimits[] = {
    {"size", 0, kMaxSize, "a size"},
};

// The JSON library writes NaN and the infinities as null, so they are spelt out before dump() is
// reached.
std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "infinity" : "-infinity";
  return json(value).dump();
}

std::string rangeText(const PlacementLimit& limit) {
  return json(limit.low).dump() + " to " + json(limit.high).dump();
}

// Each part of a vector given as a list or as {"x": .., "y": .., "z": ..}.
void checkVector(const json& vector, const std::string& pointer, const PlacementLimit& limit,
                 const JsonFile& file, Findings& findings) {
  auto checkPart = [&](const json& part, const std::string& at) {
    if (!part.is_number()) return;  // the loader refuses what is no number
    const double value = part.get<double>();
    // With the position limits, 1000000 passes and 1000001 is reported; NaN and the infinities are
    // reported whatever the limits.
    if (std::isfinite(value) && value >= limit.low && value <= limit.high) return;
    findings.error(
        file.path, at,
        std::string(limit.what) + " of " + numberText(value) + " is outside " + rangeText(limit));
  };
  if (vector.is_array()) {
    // Entries past the third are checked too, though the layout pass reads only three.
    for (std::size_t i = 0; i < vector.size(); ++i)
      checkPart(vector[i], pointer + "/" + std::to_string(i));
  } else if (vector.is_object()) {
    for (const char* axis : {"x", "y", "z"})
      if (auto found = vector.find(axis); found != vector.end())
        checkPart(*found, pointer + "/" + axis);
  }
}

// Walks an object and its children depth first. The pointer grows with each step down, as in
// /objects/0/children/2/transform/localPosition/1, and must match the document's structure,
// because locateFindings looks the finding's place up by pointer.
void checkObject(const json& object, const std::string& pointer, const JsonFile& file,
                 Findings& findings) {
  if (!object.is_object()) return;
  if (auto transform = object.find("transform");
      transform != object.end() && transform->is_object()) {
    for (const PlacementLimit& limit : kTransformLimits)
      if (auto field = transform->find(limit.field); field != transform->end())
        checkVector(*field, pointer + "/transform/" + limit.field, limit, file, findings);
  }
  if (auto components = object.find("components");
      components != object.end() && components->is_array()) {
    for (std::size_t i = 0; i < components->size(); ++i) {
      const json& component = (*components)[i];
      if (!component.is_object()) continue;
      // The component's class is not looked at: a `size` on one of any class is held to the same
      // limits.
      for (const PlacementLimit& limit : kComponentLimits)
        if (auto field = component.find(limit.field); field != component.end())
          checkVector(*field, pointer + "/components/" + std::to_string(i) + "/" + limit.field,
                      limit, file, findings);
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array())
    for (std::size_t i = 0; i < children->size(); ++i)
      checkObject((*children)[i], pointer + "/children/" + std::to_string(i), file, findings);
}

}  // namespace

void checkPlacements(const CheckedStory& story, Findings& findings) {
  forEachScene(story, [&](const std::string&, const JsonFile& scene) {
    const json& document = scene.document();
    if (!document.is_object()) return;
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) return;
    for (std::size_t i = 0; i < objects->size(); ++i)
      checkObject((*objects)[i], "/objects/" + std::to_string(i), scene, findings);
  });
}

}  // namespace lorekit_player
