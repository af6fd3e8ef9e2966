#pragma once

#include <concepts>
#include <cstddef>

#include "engine/object/object.h"

namespace engine {

// A reference to an engine object that never dangles: it holds the object's handle and
// looks the object up on every use. A reference to a destroyed object tests exactly like
// an empty one. `handle()` still tells the two apart, for the rare code that must.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object)
      : handle_(object ? static_cast<const Object*>(object)->handle() : ObjectHandle{}) {}
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : handle_(other.handle()) {}

  // Reference to `other`'s object when it is a T; otherwise empty. Dead stays dead.
  template <class U>
  static Ref cast(const Ref<U>& other) {
    Ref result;
    Object* object = resolveHandle(other.handle());
    if (object == nullptr || dynamic_cast<T*>(object) != nullptr) result.handle_ = other.handle();
    return result;
  }

  // Every way to set a reference proves its object is a T (code that writes a handle into
  // a reference field through reflection checks the field's referencedClass first), and a
  // handle names one object for good (a reused slot gets a new generation), so a live
  // handle needs no type test.
  T* get() const { return static_cast<T*>(resolveHandle(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectHandle handle() const { return handle_; }
  // Set once but its object is gone (as opposed to never set).
  bool isDead() const { return !handle_.empty() && resolveHandle(handle_) == nullptr; }

  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.handle() == b.handle();
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  ObjectHandle handle_;
};

}  // namespace engine
