/*
 * Builds and maintains the scene tree: each object owns its children and components, and points
 * back to its parent and world without owning them. Changes to the tree or to an active flag are
 * made first and reported to the world afterwards, and only when the object's effective activity
 * calls for it. Without a world the same calls just store the change.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/world.h"

ENGINE_DEFINE_CLASS(engine::GameObject, "engine.GameObject")

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  // The transform sits first in the component list, which owns it; transform_ is only a shortcut
  // to it.
  transform->gameObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  // Frames of all components go before any component does, because a routine's locals may refer to
  // its host or a sibling when they are destroyed. The later call in ~Component then finds an
  // empty list.
  for (auto& component : components_) component->destroyRoutineFrames();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return isAlive();
}

void GameObject::SetActive(bool value) {
  if (active_ == value) return;
  // Compares effective activity, not the flag: under an inactive parent both values are false, so
  // the flag changes and the world hears nothing.
  const bool wasActive = activeInHierarchy();
  active_ = value;
  const bool nowActive = activeInHierarchy();
  if (world_ != nullptr && wasActive != nowActive) world_->onActivationChanged(*this, nowActive);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o;
}

GameObject* GameObject::findChild(std::string_view childName) const {
  for (const auto& child : children_) {
    if (child->isAlive() && child->name_ == childName) return child.get();
  }
  return nullptr;
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  if (world_ != nullptr) {
    // Joining a live tree: the child and its subtree wake like adopted objects.
    std::vector<GameObject*> stack{raw};
    // The whole subtree gets its world before anything is woken, so a component that wakes early
    // can already reach the world through any object in it.
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->world_ = world_;
      for (auto& c : o->children_) stack.push_back(c.get());
    }
    if (raw->activeInHierarchy()) world_->onActivationChanged(*raw, true);
  }
  return raw;
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
  // The class check is what makes the static_cast below valid; a class that cannot be created or
  // is no component gives null.
  if (cls.create == nullptr || !cls.isA(Component::StaticClass())) return nullptr;
  std::unique_ptr<Object> object(cls.create());
  auto* component = static_cast<Component*>(object.release());
  component->gameObject_ = this;
  components_.emplace_back(component);
  // The component is already linked and listed here, so its wake-up code can look up its object
  // and siblings.
  if (world_ != nullptr && activeInHierarchy()) world_->wake(*component);
  return component;
}

Component* GameObject::GetComponent(const ClassInfo& cls) const {
  for (const auto& component : components_) {
    if (component->isAlive() && component->isA(cls)) return component.get();
  }
  return nullptr;
}

Component* GameObject::GetComponent(std::string_view className) const {
  for (const auto& component : components_) {
    const ClassInfo& info = component->classInfo();
    if (component->isAlive() && (info.name == className || info.fullName == className))
      return component.get();
  }
  return nullptr;
}

Component* GameObject::GetComponentInChildren(const ClassInfo& cls, bool includeInactive) const {
  // Tested again at each level of the recursion, so an inactive child hides its whole subtree
  // unless includeInactive is set.
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (Component* own = GetComponent(cls)) return own;
  for (const auto& child : children_) {
    if (!child->isAlive()) continue;
    if (Component* found = child->GetComponentInChildren(cls, includeInactive)) return found;
  }
  return nullptr;
}

}  // namespace engine
