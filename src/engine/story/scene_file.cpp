/*
 * Builds trees of game objects from scene JSON in two passes. The first creates the objects and
 * components, records their ids and queues the JSON node that holds each one's fields; the second
 * reads the queued fields, when references can point up or down the file. Text comes in through
 * loadSceneFile or loadSceneText, and a SceneReader made for that one document does both passes.
 * Problems gather in a shared LoadContext, and a single one is enough to discard the whole result.
 */
#include "engine/story/scene_file.h"

#include <map>
#include <set>

#include "engine/base/closest_name.h"
#include "engine/reflection/name_suggestions.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"

namespace engine {
namespace {

// A component's own id; "id" is left free for fields of that name.
constexpr const char* kComponentIdKey = "$id";

// A component whose fields are read once every object of the file exists.
struct PendingFields {
  // Both pointers are borrowed: the component belongs to a tree under construction, the node to
  // the parsed document or to playedForms_. All of these have to outlive the second pass.
  Component* component;
  const nlohmann::json* node;
  std::vector<std::string> place;
  bool isTransform;
};

class SceneReader {
 public:
  SceneReader(std::string_view storyPath, ResourceStore& store)
      : context_(std::string(storyPath)), store_(store) {
    // The callbacks capture this, so the reader must stay at its address while context_ is in use.
    context_.resolveId = [this](std::string_view id, const ClassInfo& expected) -> Object* {
      auto it = ids_.find(id);
      if (it == ids_.end()) return nullptr;
      auto* gameObject = dynamic_cast<GameObject*>(it->second);
      // An object's id may stand where a component is expected: for a field of type AudioSource it
      // yields that object's AudioSource. If the object has no such component, the object itself
      // is returned, and the mismatch is left to the caller.
      if (gameObject != nullptr && expected.isA(Component::StaticClass())) {
        if (Component* c = gameObject->GetComponent(expected)) return c;
      }
      return it->second;
    };
    context_.knownIds = [this] {
      std::vector<std::string> ids;
      for (const auto& [id, object] : ids_) ids.push_back(id);
      return ids;
    };
    context_.isBrokenId = [this](std::string_view id) { return brokenIds_.contains(id); };
    context_.loadAsset = [this](std::string_view path, const ClassInfo& type) -> Result<Object*> {
      auto loaded = store_.loadFile(path, type);
      if (!loaded) return loaded.error();
      return static_cast<Object*>(loaded.value());
    };
  }

  Result<std::vector<std::unique_ptr<GameObject>>> read(const nlohmann::json& document) {
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!document.is_object()) {
      context_.fail("expected an object with \"objects\", got " + describeJsonType(document));
      return Error{context_.report()};
    }
    for (const auto& [key, value] : document.items()) {
      if (key != "objects") {
        auto scope = context_.at(key);
        context_.fail("unknown key \"" + key + "\" (a scene file holds \"objects\")");
      }
    }
    const auto objects = document.find("objects");
    if (objects != document.end()) {
      auto scope = context_.at("objects");
      if (!objects->is_array()) {
        context_.fail("expected a list of objects, got " + describeJsonType(*objects));
      } else {
        // First every object and component comes into being, so that fields can refer to
        // objects further down the file; then the fields are read.
        for (size_t i = 0; i < objects->size(); ++i) {
          auto item = context_.at(i);
          if (auto object = createObject((*objects)[i], 1)) roots.push_back(std::move(object));
        }
      }
    }
    // Outside every scope: each pending entry carries its whole place.
    for (const PendingFields& pending : pending_) loadFields(pending);
    // All or nothing: with any problem recorded, the trees in roots are freed on return, including
    // those that loaded well.
    if (!context_.ok()) return Error{context_.report()};
    return roots;
  }

 private:
  // `level` is 1 for a root object, 2 for its children, and so on.
  std::unique_ptr<GameObject> createObject(const nlohmann::json& node, int level) {
    // Tested before anything is created, which also bounds the recursion: level 64 is still built,
    // level 65 is refused together with its children.
    if (level > kMaxObjectNesting) {
      context_.fail("objects nest deeper than " + std::to_string(kMaxObjectNesting) + " levels");
      return nullptr;
    }
    if (!node.is_object()) {
      context_.fail("expected an object, got " + describeJsonType(node));
      return nullptr;
    }
    auto object = std::make_unique<GameObject>();
    // Set when the key is present, even if its value is refused, so a name of the wrong type gives
    // one problem and not a second about a missing name.
    bool named = false;
    for (const auto& [key, value] : node.items()) {
      auto scope = context_.at(key);
      if (key == "name") {
        std::string name;
        if (FieldCodec<std::string>::load(name, value, context_)) object->setName(name);
        named = true;
      } else if (key == "tag") {
        std::string tag;
        if (FieldCodec<std::string>::load(tag, value, context_)) object->setTag(tag);
      } else if (key == "active") {
        bool active = true;
        if (FieldCodec<bool>::load(active, value, context_)) object->SetActive(active);
      } else if (key == "id") {
        // The raw pointer stays valid when the unique_ptr is later moved into its parent or into
        // roots, because the object itself does not move.
        registerId(value, object.get());
      } else if (key == "components") {
        createComponents(*object, value);
      } else if (key == "children") {
        if (!value.is_array()) {
          context_.fail("expected a list of objects, got " + describeJsonType(value));
          continue;
        }
        for (size_t i = 0; i < value.size(); ++i) {
          auto item = context_.at(i);
          if (auto child = createObject(value[i], level + 1)) object->addChild(std::move(child));
        }
      } else if (key == "transform") {
        // The transform already exists with its object, so only its fields have to wait. The place
        // is copied because this scope has closed by the time they are read.
        pending_.push_back({&object->transform(), &value, context_.place(), true});
      } else {
        context_.fail("unknown key \"" + key +
                      "\" (an object has \"name\", \"id\", \"tag\", \"active\", \"transform\", "
                      "\"components\", \"children\")");
      }
    }
    if (!named) context_.fail("the object has no \"name\"");
    return object;
  }

  void registerId(const nlohmann::json& value, Object* object) {
    std::string id;
    if (!FieldCodec<std::string>::load(id, value, context_)) return;
    if (id.empty()) {
      context_.fail("an id may not be empty");
    } else if (!ids_.emplace(id, object).second) {
      context_.fail("the id \"" + id + "\" is used twice in this file");
    }
  }

  void createComponents(GameObject& object, const nlohmann::json& list) {
    if (!list.is_array()) {
      context_.fail("expected a list of components, got " + describeJsonType(list));
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      auto item = context_.at(i);
      // Taken before the "class" scope opens, so that it is the pointer of the component itself
      // and can serve as the prefix for the aliases below.
      const std::string componentAt = context_.pointer();
      const auto& node = list[i];
      if (!node.is_object()) {
        context_.fail("expected a component object, got " + describeJsonType(node));
        continue;
      }
      const auto cls = node.find("class");
      if (cls == node.end() || !cls->is_string()) {
        context_.fail("the component needs a \"class\" name");
        continue;
      }
      // Problems with the class are placed at its "class" key. The scope lasts for the rest of
      // this iteration, so the place saved for the fields ends in "class" until pop_back removes
      // it.
      auto scope = context_.at("class");
      const ClassInfo* info = findClass(cls->get<std::string>());
      if (info == nullptr) {
        context_.fail(
            "unknown class \"" + cls->get<std::string>() + "\"" +
            didYouMean(cls->get<std::string>(), creatableClassNames(Component::StaticClass())));
        // Remembering the id lets isBrokenId tell a reference to a component that could not be
        // made from a reference to an id the file never gives.
        if (auto id = node.find(kComponentIdKey); id != node.end() && id->is_string())
          brokenIds_.insert(id->get<std::string>());
        continue;
      }
      // Deriving from Component is not enough: a class without a create function is refused too.
      if (!info->isA(Component::StaticClass()) || info->create == nullptr) {
        context_.fail("class \"" + info->name + "\" is not a component");
        continue;
      }
      if (info->isA(Transform::StaticClass())) {
        context_.fail("every object has its transform already; use the object's \"transform\"");
        continue;
      }
      Component* component = object.AddComponent(*info);
      const nlohmann::json* fields = &node;
      // A class may accept a shorter written form, which storyForm expands into played. When it
      // returns false, the fields are read from the node as written.
      if (info->storyForm != nullptr) {
        auto played = std::make_unique<nlohmann::json>();
        std::map<std::string, std::string> writtenPlaces;
        if (info->storyForm(node, *played, writtenPlaces)) {
          // Both halves of a pair are relative to the component. With componentAt
          // "/objects/0/components/1", a made place "/a" becomes "/objects/0/components/1/a" and
          // is aliased to the written place, so that a problem in the expanded form can be traced
          // to the text in the file.
          for (const auto& [made, written] : writtenPlaces)
            context_.aliasPlace(componentAt + made, componentAt + written);
          fields = played.get();
          // Moving the unique_ptr leaves the JSON at its address, so fields stays valid, and the
          // list keeps it alive until the second pass.
          playedForms_.push_back(std::move(played));
        }
      }
      pending_.push_back({component, fields, context_.place(), false});
      pending_.back().place.pop_back();  // the place of the component, not of its "class"
      if (auto id = node.find(kComponentIdKey); id != node.end()) {
        auto idScope = context_.at(kComponentIdKey);
        registerId(*id, component);
      }
    }
  }

  // Reopens the saved place, so that problems are reported there, and makes the component the
  // context's owner only while its own fields are read.
  void loadFields(const PendingFields& pending) {
    auto scope = context_.atPlace(pending.place);
    Object* previousOwner = context_.owner;
    context_.owner = pending.component;
    if (pending.isTransform) {
      loadFieldsOf(pending.component->classInfo(), instancePointer(*pending.component),
                   *pending.node, context_, {});
    } else {
      // "class" and the id key were handled in the first pass, so they are named here as keys that
      // are not fields. A transform's node has neither, hence the empty list above.
      loadFieldsOf(pending.component->classInfo(), instancePointer(*pending.component),
                   *pending.node, context_, {"class", kComponentIdKey});
    }
    context_.owner = previousOwner;
  }

  LoadContext context_;
  ResourceStore& store_;
  // Does not own the objects. The transparent std::less<> allows a lookup by string_view without
  // building a string.
  std::map<std::string, Object*, std::less<>> ids_;
  std::set<std::string, std::less<>> brokenIds_;
  // The forms fields are read from for components written in a shorter one.
  std::vector<std::unique_ptr<nlohmann::json>> playedForms_;
  std::vector<PendingFields> pending_;
};

}  // namespace

Result<std::vector<std::unique_ptr<GameObject>>> loadSceneText(std::string_view text,
                                                               std::string_view storyPath,
                                                               ResourceStore& store) {
  auto document = parseJsonDocument(text, storyPath);
  if (!document) return document.error();
  SceneReader reader(storyPath, store);
  // The queued fields point into document, which therefore has to stay alive until read() returns.
  return reader.read(*document.value());
}

Result<std::vector<std::unique_ptr<GameObject>>> loadSceneFile(std::string_view storyPath,
                                                               ResourceStore& store) {
  auto text = readStoryFile(store.rootFor(storyPath), storyPath, kSceneFileLimit);
  if (!text) return text.error();
  return loadSceneText(text.value(), storyPath, store);
}

}  // namespace engine
