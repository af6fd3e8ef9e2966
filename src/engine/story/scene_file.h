#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/result.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/game_object.h"

namespace engine {

// The deepest scene objects may nest in a file: a root object is level 1, its children
// level 2. A deeper object is refused, with its children.
inline constexpr int kMaxObjectNesting = 64;

// Reads a scene file into trees of scene objects that are not yet in a world. The format:
//   {"objects": [object...]}
//   object:    {"name": "...", "id": "...", "tag": "...", "active": true,
//               "transform": {"localPosition": [x, y, z], ...},
//               "components": [component...], "children": [object...]}
//   component: {"class": "ClassName", "$id": "...", <field>: <value>, ...}
// Only "name" is required of an object and only "class" of a component; fields left out keep
// their defaults. A component's id is "$id" because "id" may be one of its fields. Ids (of
// objects and components alike) are unique within the file and let fields refer to objects and
// components; assets are named by story-relative paths. All errors are collected, each
// naming the file and the JSON pointer of the bad place.
Result<std::vector<std::unique_ptr<GameObject>>> loadSceneFile(std::string_view storyPath,
                                                               ResourceStore& store);

// Same, from JSON text already read (`storyPath` names it in messages).
Result<std::vector<std::unique_ptr<GameObject>>> loadSceneText(std::string_view text,
                                                               std::string_view storyPath,
                                                               ResourceStore& store);

}  // namespace engine
