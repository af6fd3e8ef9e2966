#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/object/object_handle.h"

namespace engine {

class ClassInfo;

// Base of every engine object: scene objects, components and assets. Each object holds a
// slot in the process-wide handle table for as long as it is alive; `invalidate` gives the
// slot up early, so that an object that is destroyed tests dead at once while its memory
// is freed later, when nobody walks over it any more.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle handle() const { return handle_; }
  bool isAlive() const { return !handle_.empty(); }

  virtual const ClassInfo& classInfo() const;
  static const ClassInfo& StaticClass();
  using Super = void;

  // The name shown in log lines about this object (scene object name, asset name).
  virtual std::string_view objectName() const { return {}; }

  bool isA(const ClassInfo& cls) const;
  template <class T>
  bool isA() const {
    return isA(T::StaticClass());
  }

  // Makes every handle to this object dead. Idempotent.
  void invalidate();

 private:
  ObjectHandle handle_;
};

namespace detail {
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The handle table's slots, kept here so that resolving a handle is inlined where it is used;
// object.cpp keeps them in step with the table.
inline const HandleSlot* handleSlots = nullptr;
inline size_t handleSlotCount = 0;
}  // namespace detail

// The live object behind a handle, or null when the handle is empty or dead. Slot 0 never
// holds an object, so an empty handle needs no test of its own.
inline Object* resolveHandle(ObjectHandle handle) {
  if (handle.slot >= detail::handleSlotCount) return nullptr;
  const detail::HandleSlot& slot = detail::handleSlots[handle.slot];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

// Number of live objects in the process (for tests that check nothing leaks into the table).
size_t liveObjectCount();

}  // namespace engine
