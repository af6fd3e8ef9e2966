// Wiring: the mistakes that load and then leave a page waiting for ever, or an animation or a
// text silently missing. Taps, drags and swipes that can never reach their object (no enabled
// box collider), drop places that can never be filled, animator triggers their controller
// lacks, a `Localization` without its text, and pictures on a page without a camera.

#include <set>

#include "engine/base/quoted.h"
#include "engine/camera/view_mapping.h"
#include "engine/resources/story_file.h"
#include "engine/resources/story_json.h"
#include "lorekit/lorekit_sequence.h"
#include "player/check_names.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

// One object of a scene file, with its components.
struct SceneObject {
  // JSON pointer of the object in the scene file, such as "/objects/0/children/2". It serves as
  // the object's identity here, since names can repeat and an id may be missing.
  std::string pointer;
  std::string name;
  std::vector<ComponentAt> components;
};

// The objects of a scene and what its ids name.
struct SceneModel {
  // Only objects with at least one component get in, because modelOf builds the list from
  // components. The two maps below hold indexes rather than pointers, so they stay valid while
  // this vector grows.
  std::vector<SceneObject> objects;
  std::map<std::string, size_t> objectById;                        // index into objects
  std::map<std::string, std::pair<size_t, size_t>> componentById;  // object, component
};

// Groups the flat walk of forEachComponent back into objects. Cutting a component's pointer at its
// last "/components/" gives its object: "/objects/0/children/2/components/1" belongs to
// "/objects/0/children/2". When an id occurs twice, the first one met keeps it, because emplace
// does not overwrite.
SceneModel modelOf(const JsonFile& scene) {
  SceneModel model;
  std::map<std::string, size_t> byPointer;
  forEachComponent(scene, [&](const ComponentAt& component) {
    const std::string objectPointer =
        component.pointer.substr(0, component.pointer.rfind("/components/"));
    // The size before the push is the index a new object will get. For an object already seen,
    // emplace changes nothing and `it` leads to its existing index.
    auto [it, added] = byPointer.emplace(objectPointer, model.objects.size());
    if (added) {
      model.objects.push_back({objectPointer, component.objectName, {}});
      if (!component.objectId.empty()) model.objectById.emplace(component.objectId, it->second);
    }
    // This reference has to be taken after the push_back above, which may move the whole vector.
    SceneObject& object = model.objects[it->second];
    const std::string id = stringField(component.node, "$id");
    // The component is not stored yet, so the current size is the index it is about to take.
    // Pushing it first would make the id name the component after it.
    if (!id.empty())
      model.componentById.emplace(id, std::pair{it->second, object.components.size()});
    object.components.push_back(component);
  });
  return model;
}

// The id a reference field names: "id" or {"id": "id"}; "" otherwise.
std::string referencedId(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.size() == 1) return stringField(value, "id");
  return {};
}

// The asset path a reference field names: "path" or {"asset": "path"}.
std::string referencedAsset(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.size() == 1) return stringField(value, "asset");
  return {};
}

// Only an explicit `false` switches a component off. A missing field or one that is not a boolean
// counts as enabled.
bool isEnabled(const ComponentAt& component) {
  const auto enabled = component.node.find("enabled");
  return enabled == component.node.end() || !enabled->is_boolean() || enabled->get<bool>();
}

// Returns the first component of the class or of a class derived from it, and null when there is
// none or the class is not registered. The pointer leads into `object`, so it must not outlive the
// SceneModel or be kept across changes to it.
const ComponentAt* componentOf(const SceneObject& object, const char* className) {
  const engine::ClassInfo* cls = engine::findClass(className);
  for (const ComponentAt& component : object.components)
    if (cls != nullptr && component.cls != nullptr && component.cls->isA(*cls)) return &component;
  return nullptr;
}

// The component of `className` that an id names: the component itself, or the first one of
// that class on the object of that id.
const ComponentAt* resolveComponent(const SceneModel& model, const std::string& id,
                                    const char* className) {
  // Component ids are tried before object ids. An id that names a component of another class ends
  // in null here; it does not fall back to the other components of that object.
  if (auto it = model.componentById.find(id); it != model.componentById.end()) {
    const ComponentAt& component = model.objects[it->second.first].components[it->second.second];
    const engine::ClassInfo* cls = engine::findClass(className);
    return cls != nullptr && component.cls != nullptr && component.cls->isA(*cls) ? &component
                                                                                  : nullptr;
  }
  if (auto it = model.objectById.find(id); it != model.objectById.end())
    return componentOf(model.objects[it->second], className);
  return nullptr;
}

// The "/components/" in the prefix keeps similar pointers apart: "/objects/1" does not match
// "/objects/10/components/0", nor does a parent match a component of its child, whose pointer goes
// on with "/children/".
const SceneObject* objectOf(const SceneModel& model, const ComponentAt& component) {
  for (const SceneObject& object : model.objects)
    if (component.pointer.starts_with(object.pointer + "/components/")) return &object;
  return nullptr;
}

// The end of a message, shared by reportTouch and checkReceivers. It opens with a semicolon
// because it is appended directly to a finished clause.
constexpr const char* kAddCollider =
    "; add {\"class\": \"BoxCollider2D\", \"size\": [w, h]} to the object, the size of its "
    "picture in units";

// Whether the object can be touched: "" when it can, else what is wrong with the fix.
enum class Touch { Yes, NoCollider, ColliderOff };
// The first BoxCollider2D of the object decides. Missing and switched off are kept apart because a
// script can still switch on a collider that exists, so reportTouch makes one an error and the
// other only a warning.
Touch touchOf(const SceneObject& object) {
  const ComponentAt* collider = componentOf(object, "BoxCollider2D");
  if (collider == nullptr) return Touch::NoCollider;
  return isEnabled(*collider) ? Touch::Yes : Touch::ColliderOff;
}

// `what` is the clause that says what the player will notice, and it must read on after both "so"
// and "unless the script switches it on". The component's `cls` must not be null, since the error
// text prints its name; checkTouchables skips such components first.
void reportTouch(const JsonFile& scene, const SceneObject& object, const ComponentAt& component,
                 const std::string& what, Findings& findings) {
  const Touch touch = touchOf(object);
  if (touch == Touch::NoCollider) {
    findings.error(scene.path, component.pointer,
                   "the " + component.cls->name + " on " + engine::quoted(object.name) +
                       " has no BoxCollider2D on its object, so " + what + kAddCollider);
  } else if (touch == Touch::ColliderOff) {
    findings.warning(scene.path, component.pointer,
                     "the BoxCollider2D of " + engine::quoted(object.name) +
                         " is switched off (\"enabled\": false), so unless the script switches it "
                         "on " +
                         what + "; remove \"enabled\": false from the collider");
  }
}

// Taps and drags reach a LorekitInteractable through its object's collider; a swipe starts on
// the collider of the SwipeGesture's object.
void checkTouchables(const JsonFile& scene, const SceneModel& model, Findings& findings) {
  // A class that is not registered gives null, and its branch in the loop is then skipped.
  const engine::ClassInfo* interactable = engine::findClass("LorekitInteractable");
  const engine::ClassInfo* swipe = engine::findClass("SwipeObject");
  for (const SceneObject& object : model.objects) {
    for (const ComponentAt& component : object.components) {
      // A component that is itself switched off expects no touch, so its collider is not asked
      // about.
      if (component.cls == nullptr || !isEnabled(component)) continue;
      if (interactable != nullptr && component.cls->isA(*interactable)) {
        // This only chooses the wording: a draggable is described by the picking up that fails,
        // other interactables by the tap, with the value that is never sent if there is one.
        const bool drag = component.cls->name == "LorekitDraggable";
        const std::string value = stringField(component.node, "aValue");
        reportTouch(scene, object, component,
                    drag ? std::string("the child can never pick it up")
                    : value.empty()
                        ? std::string("it never feels a tap")
                        : "it never feels a tap and never sends " + engine::quoted(value),
                    findings);
      } else if (swipe != nullptr && component.cls->isA(*swipe)) {
        // This does not exclude the finding below: an object that lacks both its collider and its
        // direction gets two findings, each with its own fix.
        reportTouch(scene, object, component, "no swipe ever starts on it", findings);
        const ComponentAt* gesture = componentOf(object, "SwipeGesture");
        if (gesture != nullptr &&
            referencedId(gesture->node.value("directionMarker", nlohmann::json())).empty())
          findings.error(scene.path, pointerTo(gesture->pointer, "directionMarker"),
                         "the SwipeGesture of " + engine::quoted(object.name) +
                             " has no directionMarker, so it has no direction and no swipe "
                             "ever starts; set \"directionMarker\" to the id of an object that "
                             "lies the way the child should swipe");
      }
    }
  }
}

// A drop place fills when `numberNeeded` of its listed items lie on it.
void checkReceivers(const JsonFile& scene, const SceneModel& model, Findings& findings) {
  // For each receiver, compares the number of items it needs with the number of different objects
  // that could be dropped on it. An empty list and a count that is too high are separate errors,
  // because they are mended in different fields.
  const engine::ClassInfo* receiverClass = engine::findClass("LorekitDragReceiver");
  if (receiverClass == nullptr) return;
  forEachComponentOf(scene, *receiverClass, [&](const ComponentAt& receiver) {
    // The walk gives only the component, while touchOf needs its siblings, so the object is looked
    // up again in the model by pointer.
    const SceneObject* object = objectOf(model, receiver);
    if (object == nullptr) return;
    const std::string value = stringField(receiver.node, "lorekitTrigger");
    const std::string never =
        value.empty() ? std::string("it never fills") : "it never sends " + engine::quoted(value);
    // There is no return here, so a missing collider and a bad item list are both reported in one
    // run. A collider that is only switched off gets no finding from this check.
    if (touchOf(*object) == Touch::NoCollider)
      findings.error(scene.path, receiver.pointer,
                     "the LorekitDragReceiver on " + engine::quoted(object->name) +
                         " has no BoxCollider2D on its object, so no dropped item ever hits it "
                         "and " +
                         never + kAddCollider);
    const auto listed = receiver.node.find("allDraggableObjects");
    // The set is keyed by object pointer because one object can be listed twice, once by its own
    // id and once by the "$id" of its draggable. That pair counts as one item, so a receiver with
    // numberNeeded 2 is reported as needing 2 while only 1 can reach it.
    std::set<std::string> items;  // distinct objects that carry a LorekitDraggable
    if (listed != receiver.node.end() && listed->is_array()) {
      for (const auto& item : *listed) {
        const ComponentAt* draggable =
            resolveComponent(model, referencedId(item), "LorekitDraggable");
        // An id that leads to no LorekitDraggable adds nothing to the count and gets no finding of
        // its own here.
        if (draggable == nullptr) continue;
        const SceneObject* itemObject = objectOf(model, *draggable);
        if (itemObject != nullptr) items.insert(itemObject->pointer);
      }
    }
    // The list as written is tested, not `items`. A list whose ids all fail to resolve passes this
    // point and is judged by the count below.
    if (listed == receiver.node.end() || !listed->is_array() || listed->empty()) {
      findings.error(scene.path, receiver.pointer,
                     "the LorekitDragReceiver on " + engine::quoted(object->name) +
                         " lists no items (\"allDraggableObjects\" is empty), so nothing dropped "
                         "here counts and " +
                         never +
                         "; list the ids of the objects with a LorekitDraggable that belong "
                         "here");
      // Without a list the count below would only repeat the same mistake as a second error.
      return;
    }
    const auto needed = receiver.node.find("numberNeeded");
    // Without a whole number there is nothing to compare, so the count check is skipped.
    if (needed == receiver.node.end() || !needed->is_number_integer()) return;
    const auto count = needed->get<int64_t>();
    // The size is cast to a signed type so that a negative numberNeeded compares as negative. In
    // an unsigned comparison, -1 would turn into a huge count and be reported.
    if (count > static_cast<int64_t>(items.size()))
      findings.error(scene.path, pointerTo(receiver.pointer, "numberNeeded"),
                     "needs " + std::to_string(count) + " items but only " +
                         std::to_string(items.size()) +
                         " can reach it (the distinct objects of \"allDraggableObjects\"), so " +
                         never + "; write " + std::to_string(items.size()) + " or list more items");
  });
}

// The trigger names an animator controller file's transitions take.
struct ControllerTriggers {
  // Filled before the file is read, so that messages can name the controller.
  std::string path;
  // Tells a controller that was read and takes no triggers, which is worth a warning, from one
  // that could not be read, about which nothing can be said.
  bool read = false;
  std::vector<std::string> names;
};

// Each early return leaves `read` false: no controller named, a file that cannot be read, or a
// document that does not parse to an object.
ControllerTriggers controllerTriggers(const CheckedStory& story, const ComponentAt& animator) {
  ControllerTriggers triggers;
  triggers.path = referencedAsset(animator.node.value("controller", nlohmann::json()));
  if (triggers.path.empty()) return triggers;
  auto text = engine::readStoryFile(story.root, triggers.path, engine::kScriptAssetLimit);
  if (!text) return triggers;
  auto document = engine::parseJsonDocument(text.value(), triggers.path);
  if (!document || !(*document.value()).is_object()) return triggers;
  const auto& root = *document.value();
  triggers.read = true;
  if (auto transitions = root.find("transitions");
      transitions != root.end() && transitions->is_array()) {
    // `seen` drops repeats while `names` keeps the order of the file. Transitions on "open",
    // "close" and "open" give the names "open" and "close".
    std::set<std::string> seen;
    for (const auto& transition : *transitions) {
      const std::string name = stringField(transition, "trigger");
      if (!name.empty() && seen.insert(name).second) triggers.names.push_back(name);
    }
  }
  return triggers;
}

// `file` and `pointer` say where the trigger name is written, which is a scene for component
// fields and a script for AnimatorTrigger events. The controller file is read again on each call
// that has a trigger to look up.
void reportTrigger(const CheckedStory& story, const std::string& file, const std::string& pointer,
                   const std::string& trigger, const ComponentAt& animator,
                   const std::string& animatorOwner, Findings& findings) {
  // An empty field asks for no trigger, so there is nothing to look up.
  if (trigger.empty()) return;
  const ControllerTriggers triggers = controllerTriggers(story, animator);
  if (!triggers.read) return;  // the loader reports a controller that does not read
  if (std::find(triggers.names.begin(), triggers.names.end(), trigger) != triggers.names.end())
    return;
  // The ending depends on what the controller offers: with no triggers it suggests adding a
  // transition, with a close name it suggests that name, and otherwise it lists the triggers there
  // are.
  findings.warning(file, pointer,
                   "the animator of " + engine::quoted(animatorOwner) + " has no trigger " +
                       engine::quoted(trigger) + " (no transition of " +
                       engine::quoted(triggers.path) + " takes it), so setting it plays nothing" +
                       (triggers.names.empty()
                            ? "; add a transition with this \"trigger\""
                            : didYouMean(trigger, triggers.names) +
                                  (closestName(trigger, triggers.names)
                                       ? std::string()
                                       : "; its triggers are " + quotedList(triggers.names))));
}

// Fields of scene components that name a trigger of the animator in another field.
struct TriggerField {
  // Compared with the component's exact class name, so a derived class needs rows of its own.
  const char* className;
  const char* animatorField;
  const char* triggerField;
};
// One row for each trigger field, so a LorekitDraggable is tested three times against the same
// animator. A new field that names a trigger only needs a row here.
constexpr TriggerField kTriggerFields[] = {
    {"LorekitDraggable", "targetAnimator", "dragAnimation"},
    {"LorekitDraggable", "targetAnimator", "hitAnimation"},
    {"LorekitDraggable", "targetAnimator", "missAnimation"},
    {"LorekitDragReceiver", "targetAnimator", "itemPlacedAnimation"},
};

// Follows two routes from a trigger name to its animator. Component fields hold the animator's id
// directly. A script event only holds a name, and the sequence in the scene binds that name to an
// object, which is why the same script can be fine in one scene and wrong in another.
void checkAnimatorTriggers(const CheckedStory& story, const JsonFile& scene,
                           const SceneModel& model, Findings& findings) {
  for (const SceneObject& object : model.objects) {
    for (const ComponentAt& component : object.components) {
      if (component.cls == nullptr) continue;
      for (const TriggerField& field : kTriggerFields) {
        if (component.cls->name != field.className) continue;
        const std::string id =
            referencedId(component.node.value(field.animatorField, nlohmann::json()));
        const ComponentAt* animator =
            id.empty() ? nullptr : resolveComponent(model, id, "Animator");
        // An animator field that is empty or leads to no Animator is passed over, as there is no
        // controller to compare with.
        if (animator == nullptr) continue;
        const SceneObject* owner = objectOf(model, *animator);
        reportTrigger(story, scene.path, pointerTo(component.pointer, field.triggerField),
                      stringField(component.node, field.triggerField), *animator,
                      owner != nullptr ? owner->name : id, findings);
      }
    }
  }
  // AnimatorTrigger events, through the sequence's binding of their animator.
  forEachComponentOf(
      scene, Brimwood::Lorekit::LorekitSequence::StaticClass(), [&](const ComponentAt& sequence) {
        // A sequence with an inline script is found the same way, because readInlineScripts has
        // set its assetGUID to the key of the script it stored.
        const auto script = story.scripts.find(stringField(sequence.node, "assetGUID"));
        if (script == story.scripts.end()) return;
        for (const Binding& binding : bindingsOf(sequence)) {
          const auto event = eventWithId(script->second, binding.eventId);
          if (!event || event->cls == nullptr || event->cls->name != "AnimatorTrigger") continue;
          for (const TypedReference& reference : typedReferences(*event)) {
            // Dictionary references are left out, so only plain names are matched with the
            // binding's entries. If the event's targetAnimator has the name "Door" and the binding
            // has an entry "Door" with the value {"id": "d1"}, then "d1" is resolved to an
            // Animator and triggerName is looked up in its controller.
            if (reference.dictionary || reference.field != "targetAnimator") continue;
            for (const BoundEntry& entry : binding.entries) {
              if (entry.name != reference.name) continue;
              const ComponentAt* animator =
                  resolveComponent(model, referencedId(entry.value), "Animator");
              if (animator == nullptr) continue;
              const SceneObject* owner = objectOf(model, *animator);
              // The finding points into the script, where the trigger name stands, and not at the
              // scene that binds it.
              reportTrigger(story, script->second.path, pointerTo(event->pointer, "triggerName"),
                            stringField(event->node, "triggerName"), *animator,
                            owner != nullptr ? owner->name : referencedId(entry.value), findings);
            }
          }
        }
      });
}

void checkLocalizedTexts(const JsonFile& scene, const SceneModel& model, Findings& findings) {
  for (const SceneObject& object : model.objects) {
    const ComponentAt* localization = componentOf(object, "Localization");
    // Presence alone counts: a Text that is switched off is enough to keep this quiet.
    if (localization == nullptr || componentOf(object, "Text") != nullptr) continue;
    findings.warning(scene.path, localization->pointer,
                     "the Localization on " + engine::quoted(object.name) +
                         " has no Text on its object, so its text shows nowhere; add "
                         "{\"class\": \"Text\"} to the object");
  }
}

// Whether an earlier page's kept UI controller object carries a component of this class.
bool keptObjectHas(const CheckedStory& story, const std::string& scene, const char* className) {
  // Walks the manifest in order and stops at the scene itself, so only pages listed before it
  // count. A later page with a camera does not help.
  for (const std::string& name : story.manifest.scenes) {
    if (name == scene) return false;
    const auto file = story.scenes.find(name);
    if (file == story.scenes.end()) continue;
    bool found = false;
    const engine::ClassInfo* cls = engine::findClass(className);
    const auto& objects = file->second.document().find("objects");
    if (cls == nullptr || objects == file->second.document().end() || !objects->is_array())
      continue;
    // Only top-level objects are tested for the tag, but the prefix test below also accepts
    // components of their descendants. Its closing slash keeps "/objects/1" from matching
    // "/objects/10".
    for (size_t i = 0; i < objects->size() && !found; ++i) {
      if (stringField((*objects)[i], "tag") != "UIController") continue;
      const std::string root = pointerTo("/objects", i);
      forEachComponentOf(file->second, *cls, [&](const ComponentAt& component) {
        found = found || component.pointer.starts_with(root + "/");
      });
    }
    if (found) return true;
  }
  return false;
}

// Warns once for each page, at its first picture, when neither the page nor an object kept from an
// earlier page has a Camera.
void checkCamera(const CheckedStory& story, const std::string& sceneName, const JsonFile& scene,
                 const SceneModel& model, Findings& findings) {
  const ComponentAt* picture = nullptr;
  for (const SceneObject& object : model.objects) {
    // The loop goes on after the first picture is found, because a Camera on a later object still
    // makes the page fine.
    if (componentOf(object, "Camera") != nullptr) return;
    if (picture == nullptr) picture = componentOf(object, "SpriteRenderer");
  }
  if (picture == nullptr || keptObjectHas(story, sceneName, "Camera")) return;
  const int width = static_cast<int>(story.manifest.resolution.x);
  const int height = static_cast<int>(story.manifest.resolution.y);
  // The orthographic size is half the height of the view, so twice that size is the number of
  // units the screen height covers.
  const float pixelsPerUnit = static_cast<float>(height) / (2 * engine::kDefaultOrthographicSize);
  // A picture has 100 pixels to a unit, so dividing by 100 gives its units, and pixelsPerUnit
  // turns these into screen pixels; adding 0.5 rounds to the nearest whole number. With a half
  // height of 5, a screen 768 high would have 76.8 pixels per unit, and a picture 1024 wide would
  // be drawn 786 wide.
  const auto scaled = [&](int pixels) {
    return std::to_string(
        static_cast<int>(static_cast<float>(pixels) * pixelsPerUnit / 100.0f + 0.5f));
  };
  char size[32];
  // Half the screen height in units of 100 pixels: 768 gives 3.84. The %g format drops trailing
  // zeros, so 800 gives "4".
  std::snprintf(size, sizeof size, "%g", static_cast<double>(height) / 200.0);
  findings.warning(scene.path, picture->pointer,
                   "the page has pictures but no Camera, so it shows the default view, " +
                       std::to_string(static_cast<int>(2 * engine::kDefaultOrthographicSize)) +
                       " units high: a picture made for the " + std::to_string(width) + " × " +
                       std::to_string(height) + " screen is drawn at " + scaled(width) + " × " +
                       scaled(height) +
                       "; add an object with {\"class\": \"Camera\", "
                       "\"orthographicSize\": " +
                       size + "}, which shows the screen's " + std::to_string(height) +
                       " pixels as " + size + " × 2 units, a picture's 100 pixels to a unit");
}

}  // namespace

// Builds the model once for each scene and shares it between the checks. The component pointers
// they pass around lead into this model, so it has to live until the last of them returns.
void checkWiring(const CheckedStory& story, Findings& findings) {
  forEachScene(story, [&](const std::string& name, const JsonFile& scene) {
    const SceneModel model = modelOf(scene);
    checkTouchables(scene, model, findings);
    checkReceivers(scene, model, findings);
    checkAnimatorTriggers(story, scene, model, findings);
    checkLocalizedTexts(scene, model, findings);
    checkCamera(story, name, scene, model, findings);
  });
}

}  // namespace lorekit_player
