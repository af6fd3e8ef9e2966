#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/class_info.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Log;
class Trace;
class World;

// A scene object: name, tag, own active flag, a parent and children it owns, a transform and
// components it owns. An object built outside a world (by a loader) gets no lifecycle calls
// until the world adopts it.
class GameObject final : public Object {
  ENGINE_CLASS(GameObject, Object)
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string_view objectName() const override { return name_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  GameObject* parent() const { return parent_; }
  GameObject* root();
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const { return children_[index].get(); }
  GameObject* findChild(std::string_view childName) const;  // direct children, active or not
  // Adds a child built outside the world; it joins this object's world.
  GameObject* addChild(std::unique_ptr<GameObject> child);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  Component* AddComponent(const ClassInfo& cls);
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticClass()));
  }
  // First component that is of `cls` or derives from it.
  Component* GetComponent(const ClassInfo& cls) const;
  // First component whose class has this short or full name (exact class, not bases).
  Component* GetComponent(std::string_view className) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticClass()));
  }
  // This object first, then its children depth first.
  Component* GetComponentInChildren(const ClassInfo& cls, bool includeInactive) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticClass(), includeInactive));
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  World* world() const { return world_; }
  // Its world's log and trace. An object outside any world writes its lines to standard
  // error and traces nothing.
  Log& log() const;
  Trace& trace() const;

 private:
  friend class World;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool persistent_ = false;  // survives scene loads (roots only)
  GameObject* parent_ = nullptr;
  World* world_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
