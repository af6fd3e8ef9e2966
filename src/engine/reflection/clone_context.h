#pragma once

#include <memory>
#include <unordered_map>

#include "engine/object/ref.h"

namespace engine {

// Maps originals to their copies while a clone is made, so that references to objects
// inside the cloned tree point at the copies and references to anything outside keep
// their target.
class CloneContext {
 public:
  void map(const Object* original, Object* copy) { copies_[original] = copy; }
  Object* copyOf(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }

  template <class T>
  Ref<T> remap(const Ref<T>& reference) const {
    Object* target = resolveHandle(reference.handle());
    if (target == nullptr) return reference;
    if (Object* copy = copyOf(target)) return Ref<T>(dynamic_cast<T*>(copy));
    return reference;
  }

  // Deep copy of an object owned by the object being cloned (a script event inside a
  // script asset): its stored and owner fields are copied, its run-time fields start at
  // their defaults. Null when the class cannot be created.
  std::unique_ptr<Object> cloneOwned(const Object& original);

  // The copy whose fields are being filled; owner fields are set to it.
  Object* owner = nullptr;

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

// Walks every reference held in fields (used to find assets that nothing uses).
class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void reference(ObjectHandle handle) = 0;
  // An object owned through a field (a data object inside another); visit its fields too.
  virtual void owned(const Object& object);
};

}  // namespace engine
